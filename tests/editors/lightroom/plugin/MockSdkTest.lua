-- lua5.1 MockSdkTest.lua <plug-in folder> <support folder>
-- The mock SDK must fail where the host fails, or the plug-in's tests pass on code the host
-- rejects.
package.path = arg[1] .. "/?.lua;" .. arg[2] .. "/?.lua;" .. (arg[0]:match("^(.*)/[^/]*$") or ".")
	.. "/?.lua;" .. package.path
local T = require "LuaTest"
local H = require "PluginHarness"
local Fixtures = require "PluginFixtures"
local pluginSource = arg[1]

local function install(language)
	H.Mock.install({ pluginSource = pluginSource, pluginPath = "/nowhere/Korvane-2.0.lrplugin",
		language = language, state = Fixtures.state() })
	return import "LrTasks", import("LrApplication").activeCatalog()
end

T.test("a catalogue read yields: Lua's pcall around it fails, LrTasks.pcall does not", function()
	local LrTasks, catalog = install("ja")
	local plain, guarded, failing
	LrTasks.startAsyncTask(function()
		plain = { pcall(function()
			return catalog:getTargetPhotos()
		end) }
		guarded = { LrTasks.pcall(function()
			return #catalog:getTargetPhotos(), LrTasks.pcall(catalog.getActiveSources, catalog)
		end) }
		failing = { LrTasks.pcall(function()
			catalog:getTargetPhoto()
			error("stop", 0)
		end) }
	end)
	T.equal(plain[1], false, "plain pcall")
	T.truthy(tostring(plain[2]):find("yield across", 1, true), tostring(plain[2]))
	T.equal({ guarded[1], guarded[2], guarded[3] }, { true, 3, true }, "LrTasks.pcall, nested")
	T.equal(failing, { false, "stop" }, "an error inside LrTasks.pcall")
	T.equal(pcall(catalog.getTargetPhotos, catalog), false, "a read outside any task")
end)

T.test("LOC takes a low-ASCII default only and prefers the host language's dictionary", function()
	install("ja")
	T.equal(LOC "$$$/Korvane/Label/Red=Red", "レッド")
	T.equal(LOC "$$$/Korvane/Not/In/Dictionary=Plain", "Plain")
	T.equal(pcall(LOC, "$$$/Korvane/Label/Red=レッド"), false, "a Japanese default")
	T.equal(pcall(LOC, "$$$/Korvane/With space=Text"), false, "a key with a blank")
	install("de")
	T.equal(LOC "$$$/Korvane/Label/Red=Red", "Red", "no dictionary for German")
end)

T.test("a label takes its colour from the label set once the gate has closed", function()
	local LrTasks, catalog = install("ja")
	local photo, inside, after, custom
	LrTasks.startAsyncTask(function()
		photo = catalog:findPhotoByUuid("B-2")
		catalog:withWriteAccessDo("test", function()
			photo:setRawMetadata("label", "Keep")
			inside = photo:getRawMetadata("colorNameForLabel")
		end, { timeout = 1 })
		after = photo:getRawMetadata("colorNameForLabel")
		catalog:withWriteAccessDo("test", function()
			photo:setRawMetadata("label", "Green")
		end, { timeout = 1 })
		custom = photo:getRawMetadata("colorNameForLabel")
	end)
	T.equal({ inside, after, custom }, { "none", "green", "white" })
end)

T.run()
