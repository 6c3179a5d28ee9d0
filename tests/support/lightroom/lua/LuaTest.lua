--[[
Just enough of a test runner for the plug-in's tests: named cases, deep equality, and an exit
status for ctest.
]]

local LuaTest = {}

local cases = {}

function LuaTest.test(name, body)
	cases[#cases + 1] = { name = name, body = body }
end

local function describe(value, depth)
	depth = depth or 0
	if type(value) == "string" then
		return string.format("%q", value)
	elseif type(value) ~= "table" or depth > 4 then
		return tostring(value)
	end
	local keys = {}
	for key in pairs(value) do
		keys[#keys + 1] = key
	end
	table.sort(keys, function(a, b)
		return tostring(a) < tostring(b)
	end)
	local parts = {}
	for _, key in ipairs(keys) do
		parts[#parts + 1] = tostring(key) .. "=" .. describe(value[key], depth + 1)
	end
	return "{" .. table.concat(parts, ", ") .. "}"
end
LuaTest.describe = describe

local function deepEqual(a, b)
	if type(a) ~= "table" or type(b) ~= "table" then
		return a == b
	end
	for key, value in pairs(a) do
		if not deepEqual(value, b[key]) then
			return false
		end
	end
	for key in pairs(b) do
		if a[key] == nil then
			return false
		end
	end
	return true
end

function LuaTest.equal(actual, expected, what)
	if not deepEqual(actual, expected) then
		error(string.format("%s\n  expected: %s\n    actual: %s", what or "values differ",
			describe(expected), describe(actual)), 2)
	end
end

function LuaTest.truthy(value, what)
	if not value then
		error(what or "expected a true value", 2)
	end
end

-- Runs every case and exits with the number of failures as the status.
function LuaTest.run()
	local failures = 0
	for _, case in ipairs(cases) do
		local ok, problem = xpcall(case.body, debug.traceback)
		if ok then
			print("[ OK ] " .. case.name)
		else
			failures = failures + 1
			print("[FAIL] " .. case.name .. "\n" .. tostring(problem))
		end
	end
	print(string.format("%d of %d cases passed", #cases - failures, #cases))
	os.exit(failures == 0 and 0 or 1)
end

return LuaTest
