--[[
Runs the plug-in once on a mock catalogue kept in a JSON file, as the host would when asked to
open a start URL: lua5.1 run_plugin.lua <plug-in folder> <catalogue file> <url> [language]
The host's language is "ja" unless given. The plug-in's parent folder is where it looks for the
exchange folder. The catalogue file is read before and written back after the request, so that a
sequence of runs sees each other's changes.
]]

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$") or "."
package.path = here .. "/?.lua;" .. package.path

local pluginFolder, cataloguePath, url, language = arg[1], arg[2], arg[3], arg[4] or "ja"
if not pluginFolder or not cataloguePath or not url then
	io.stderr:write("usage: run_plugin.lua <plug-in folder> <catalogue file> <url> [language]\n")
	os.exit(2)
end

local Mock = require "MockLightroomSdk"
Mock.install({ pluginSource = pluginFolder, pluginPath = pluginFolder, language = language,
	state = {} })
local JSON = require "KorvaneJSON"

local file = assert(io.open(cataloguePath, "rb"))
local state = assert(JSON.decode(file:read("*a")))
file:close()
Mock.install({ pluginSource = pluginFolder, pluginPath = pluginFolder, language = language,
	state = state })

local manifest, handler = Mock.loadPlugin(pluginFolder)
local host = url:match("^lightroom://([^/]+)/")
if host ~= manifest.LrToolkitIdentifier then
	io.stderr:write("no plug-in handles " .. tostring(host) .. "\n")
	os.exit(3)
end
handler.URLHandler(url)

if #(state.selection or {}) == 0 then
	state.selection = JSON.array()
end
local encoded = assert(JSON.encode(state))
file = assert(io.open(cataloguePath .. ".new", "wb"))
file:write(encoded)
file:close()
assert(os.rename(cataloguePath .. ".new", cataloguePath))
