--[[
Runs the real plug-in on the mock SDK the way the application talks to it: a private exchange
folder beside the installed plug-in, one token folder per request, the start URL, and the answer
file read back. Shared by the plug-in's own tests and by the runner the C++ tests start.
]]

local Harness = {}

local function shellQuote(text)
	return "'" .. text:gsub("'", "'\\''") .. "'"
end

function Harness.run(line)
	local pipe = io.popen(line .. " 2>&1")
	local output = pipe:read("*a")
	local ok = pipe:close()
	return output, ok
end

local function sh(line)
	local output = Harness.run(line)
	return (output:gsub("\n$", ""))
end
Harness.sh = sh
Harness.quote = shellQuote

-- Where this file lives; the mock SDK sits beside it.
local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$") or "."
if not package.path:find(here, 1, true) then
	package.path = here .. "/?.lua;" .. package.path
end

Harness.Mock = require "MockLightroomSdk"

-- options: pluginSource, pluginPath (optional; a fresh folder otherwise), language (the host's,
-- "ja" unless given), state. Returns the harness context with the paths it made.
function Harness.setUp(options)
	local context = {}
	context.pluginSource = options.pluginSource
	if options.pluginPath then
		context.pluginPath = options.pluginPath
		context.parent = options.pluginPath:match("^(.*)/[^/]*$")
	else
		context.parent = sh("mktemp -d")
		context.madeParent = true
		context.pluginPath = context.parent .. "/Korvane-2.0.lrplugin"
	end
	context.exchange = context.parent .. "/.korvane-lightroom-v2"
	Harness.Mock.install({
		pluginSource = options.pluginSource,
		pluginPath = context.pluginPath,
		language = options.language or "ja",
		state = options.state,
	})
	context.manifest, context.handler = Harness.Mock.loadPlugin(options.pluginSource)
	context.JSON = require "KorvaneJSON"
	return context
end

function Harness.tearDown(context)
	-- Only a folder this harness made itself is removed.
	if context.madeParent and not context.keep then
		sh("rm -rf " .. shellQuote(context.parent))
	end
end

function Harness.token(seed)
	return string.rep(string.format("%02x", (seed or 7) % 256), 32)
end

-- Makes the exchange and token folders, as the application would.
function Harness.tokenFolder(context, token)
	local folder = context.exchange .. "/" .. token
	sh("mkdir -p -m 700 " .. shellQuote(context.exchange) .. " && mkdir -m 700 "
		.. shellQuote(folder))
	return folder
end

function Harness.writeFile(path, text)
	local file = assert(io.open(path, "wb"))
	file:write(text)
	file:close()
end

Harness.readFile = Harness.Mock.readWholeFile

-- Sends one request (a table, encoded here) and returns the decoded answer, or nil when the
-- plug-in wrote none. options.expiresAt overrides the deadline; options.raw sends text as is.
function Harness.send(context, request, options)
	options = options or {}
	local token = options.token or Harness.token(options.seed)
	local folder = Harness.tokenFolder(context, token)
	local text = options.raw
	if not text then
		local JSON = context.JSON
		text = assert(JSON.encode(JSON.object({
			expiresAt = options.expiresAt or os.time() + 91,
			request = request,
		})))
	end
	Harness.writeFile(folder .. "/request.json", text)
	context.handler.URLHandler(options.url or
		("lightroom://local.korvane.bridge.file/v2?token=" .. token))
	local answer = Harness.readFile(folder .. "/result.json")
	context.lastFolder = folder
	if not answer then
		return nil
	end
	return assert(context.JSON.decode(answer)), answer
end

return Harness
