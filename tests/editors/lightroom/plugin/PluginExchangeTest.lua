-- lua5.1 PluginExchangeTest.lua <plug-in folder> <support folder>
package.path = arg[1] .. "/?.lua;" .. arg[2] .. "/?.lua;" .. (arg[0]:match("^(.*)/[^/]*$") or ".")
	.. "/?.lua;" .. package.path
local T = require "LuaTest"
local H = require "PluginHarness"
local Fixtures = require "PluginFixtures"
local pluginSource = arg[1]

local function withPlugin(options, body)
	options.pluginSource = pluginSource
	options.state = options.state or Fixtures.state()
	local context = H.setUp(options)
	local ok, problem = pcall(body, context)
	H.tearDown(context)
	if not ok then
		error(problem, 0)
	end
end

local snapshot = { protocolVersion = 2, action = "snapshot" }

T.test("the manifest names our identifier and its URL handler", function()
	withPlugin({}, function(context)
		T.equal(context.manifest.LrToolkitIdentifier, "local.korvane.bridge.file")
		T.equal(type(context.handler.URLHandler), "function")
	end)
end)

T.test("answers in the token folder and leaves no partial file", function()
	withPlugin({}, function(context)
		local answer = H.send(context, snapshot)
		T.equal(answer.ok, true)
		T.equal(answer.protocolVersion, 2)
		local listing = H.sh("ls -A " .. H.quote(context.lastFolder))
		T.equal(listing, "request.json\nresult.json")
	end)
end)

T.test("reads a start address the host hands over quoted or with blanks around it", function()
	local url = "lightroom://local.korvane.bridge.file/v2?token=" .. H.token(0xcd)
	withPlugin({}, function(context)
		for index, given in ipairs({ '"' .. url .. '"', " " .. url .. "\n", '" ' .. url .. ' "' }) do
			local answer = H.send(context, snapshot, { token = H.token(0xcd), url = given })
			T.equal(answer and answer.ok, true, "case " .. index)
			H.sh("rm -rf " .. H.quote(context.lastFolder))
		end
	end)
end)

T.test("ignores start addresses that do not carry exactly one token", function()
	local token = H.token(0xab)
	local urls = {
		"lightroom://local.korvane.bridge.file/v2?token=" .. token:upper(),
		"lightroom://local.korvane.bridge.file/v2?token=" .. token:sub(2),
		"lightroom://local.korvane.bridge.file/v2?token=" .. token .. "0",
		"lightroom://local.korvane.bridge.file/v2?token=" .. token .. "&x=1",
		"lightroom://local.korvane.bridge.file/v1?token=" .. token,
		"lightroom://local.korvane.bridge.file/v2?token=../" .. token:sub(4),
		"lightroom://other.plugin/v2?token=" .. token,
	}
	withPlugin({}, function(context)
		for _, url in ipairs(urls) do
			T.equal(H.send(context, snapshot, { token = token, url = url }), nil, url)
			H.sh("rm -rf " .. H.quote(context.lastFolder))
		end
	end)
end)

T.test("writes nothing for a request it must not read", function()
	withPlugin({}, function(context)
		-- Expired.
		T.equal(H.send(context, snapshot, { seed = 1, expiresAt = os.time() - 1 }), nil, "expired")
		-- A link in place of the request file.
		local folder = H.tokenFolder(context, H.token(2))
		H.writeFile(context.parent .. "/elsewhere.json", '{"expiresAt":9999999999,"request":'
			.. '{"protocolVersion":2,"action":"snapshot"}}')
		H.sh("ln -s " .. H.quote(context.parent .. "/elsewhere.json") .. " "
			.. H.quote(folder .. "/request.json"))
		context.handler.URLHandler("lightroom://local.korvane.bridge.file/v2?token=" .. H.token(2))
		T.equal(H.readFile(folder .. "/result.json"), nil, "linked request")
		-- A link in place of the token folder.
		H.sh("mkdir -m 700 " .. H.quote(context.parent .. "/real"))
		H.writeFile(context.parent .. "/real/request.json", H.readFile(context.parent .. "/elsewhere.json"))
		H.sh("ln -s " .. H.quote(context.parent .. "/real") .. " "
			.. H.quote(context.exchange .. "/" .. H.token(3)))
		context.handler.URLHandler("lightroom://local.korvane.bridge.file/v2?token=" .. H.token(3))
		T.equal(H.readFile(context.parent .. "/real/result.json"), nil, "linked token folder")
		-- No token folder at all.
		context.handler.URLHandler("lightroom://local.korvane.bridge.file/v2?token=" .. H.token(4))
		T.equal(H.readFile(context.exchange .. "/" .. H.token(4) .. "/result.json"), nil, "no folder")
		-- An answer already in place is not replaced.
		folder = H.tokenFolder(context, H.token(5))
		H.writeFile(folder .. "/request.json", H.readFile(context.parent .. "/elsewhere.json"))
		H.writeFile(folder .. "/result.json", "first")
		context.handler.URLHandler("lightroom://local.korvane.bridge.file/v2?token=" .. H.token(5))
		T.equal(H.readFile(folder .. "/result.json"), "first", "existing answer")
	end)
end)

T.test("answers in an exchange folder whose path holds Japanese", function()
	local base = H.sh("mktemp -d")
	local parent = base .. "/写真 連携"
	H.sh("mkdir " .. H.quote(parent))
	local ok, problem = pcall(withPlugin, { pluginPath = parent .. "/Korvane-2.0.lrplugin" },
		function(context)
			local answer = H.send(context, snapshot)
			T.equal(answer and answer.ok, true)
		end)
	H.sh("rm -rf " .. H.quote(base))
	if not ok then
		error(problem, 0)
	end
end)

T.test("an exchange folder reached through a link is not used", function()
	withPlugin({}, function(context)
		H.sh("mkdir -m 700 " .. H.quote(context.parent .. "/hidden"))
		H.sh("ln -s hidden " .. H.quote(context.exchange))
		local folder = context.parent .. "/hidden/" .. H.token(1)
		H.sh("mkdir -m 700 " .. H.quote(folder))
		H.writeFile(folder .. "/request.json", '{"expiresAt":9999999999,"request":'
			.. '{"protocolVersion":2,"action":"snapshot"}}')
		context.handler.URLHandler("lightroom://local.korvane.bridge.file/v2?token=" .. H.token(1))
		T.equal(H.readFile(folder .. "/result.json"), nil)
	end)
end)

T.test("refuses unreadable, unknown and foreign-version requests with an answer", function()
	local cases = {
		{ raw = "{not json", error = "依頼の内容を読み取れません。コルヴァーネとプラグインを最新版にしてください。" },
		{ raw = '{"request":{"protocolVersion":2,"action":"snapshot"}}',
			error = "依頼の内容を読み取れません。コルヴァーネとプラグインを最新版にしてください。" },
		{ request = { protocolVersion = 2, action = "delete" },
			error = "依頼の内容を読み取れません。コルヴァーネとプラグインを最新版にしてください。" },
		{ request = { protocolVersion = 1, action = "snapshot" },
			error = "この依頼の形式には対応していません。コルヴァーネとプラグインを最新版にしてください。" },
		{ request = { protocolVersion = 2, action = "apply" },
			error = "依頼の内容を読み取れません。コルヴァーネとプラグインを最新版にしてください。" },
		{ request = { protocolVersion = 2, action = "undo", catalogPath = 5 },
			error = "依頼の内容を読み取れません。コルヴァーネとプラグインを最新版にしてください。" },
	}
	withPlugin({}, function(context)
		for index, case in ipairs(cases) do
			local answer = H.send(context, case.request, { seed = index, raw = case.raw })
			T.truthy(answer, "an answer for case " .. index)
			T.equal({ answer.ok, answer.error, answer.protocolVersion }, { false, case.error, 2 },
				"case " .. index)
		end
	end)
end)

T.test("a fault inside an action becomes an answer, not silence", function()
	local state = Fixtures.state()
	state.source.photos[#state.source.photos + 1] = "missing-photo"
	withPlugin({ state = state }, function(context)
		local answer = H.send(context, snapshot)
		T.equal({ answer.ok, answer.error },
			{ false, "プラグインの処理中に問題が起きました。もう一度実行してください。" })
	end)
end)

T.test("texts follow the host's language, with English where it has no dictionary", function()
	local cases = {
		{ "ja", "この依頼の形式には対応していません。コルヴァーネとプラグインを最新版にしてください。" },
		{ "en", "This kind of request is not supported. Update Korvane and the plug-in to the latest version." },
		{ "de", "This kind of request is not supported. Update Korvane and the plug-in to the latest version." },
	}
	for _, case in ipairs(cases) do
		withPlugin({ language = case[1] }, function(context)
			local answer = H.send(context, { protocolVersion = 1, action = "snapshot" })
			T.equal(answer.error, case[2], case[1])
		end)
	end
end)

T.test("every text has an English default of low ASCII and a Japanese entry", function()
	local japanese, strays = H.Mock.readDictionary(pluginSource .. "/TranslatedStrings_ja.txt")
	T.equal(strays, {}, "every line of the dictionary is an entry")
	local listing = H.sh("ls " .. H.quote(pluginSource))
	local used = {}
	for name in listing:gmatch("[^\n]+") do
		if name:match("%.lua$") then
			local source = H.readFile(pluginSource .. "/" .. name)
			for key, english in source:gmatch('LOC "(%$%$%$/[^=]+)=([^"]*)"') do
				used[key] = true
				T.truthy(english ~= "" and not english:find("[^\32-\126]"),
					"low-ASCII English for " .. key)
				T.truthy(japanese[key] and japanese[key] ~= "", "Japanese for " .. key)
			end
		end
	end
	local count = 0
	for key in pairs(japanese) do
		count = count + 1
		T.truthy(used[key], "the dictionary's " .. key .. " is used")
	end
	T.truthy(count > 10, "the texts were found")
end)

T.run()
