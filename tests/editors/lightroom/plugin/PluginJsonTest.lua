-- lua5.1 PluginJsonTest.lua <plug-in folder> <support folder>
package.path = arg[1] .. "/?.lua;" .. arg[2] .. "/?.lua;" .. package.path
local T = require "LuaTest"
local JSON = require "KorvaneJSON"

T.test("encodes the shapes the application reads", function()
	local cases = {
		{ JSON.array(), "[]" },
		{ JSON.object(), "{}" },
		{ { 1, 2, 3 }, "[1,2,3]" },
		{ { b = true, a = false }, '{"a":false,"b":true}' },
		-- Whole numbers stay integers, also where "%.14g" would round them.
		{ { 1234567890123456 }, "[1234567890123456]" },
		{ { -3, 0, 2.5 }, "[-3,0,2.5]" },
		{ { JSON.null }, "[null]" },
		{ { 'a"b\\c\n\t\1\127' }, '["a\\"b\\\\c\\n\\t\\u0001\\u007f"]' },
		{ { "日本語" }, '["日本語"]' },
	}
	for _, case in ipairs(cases) do
		T.equal(JSON.encode(case[1]), case[2], "encoding of " .. case[2])
	end
end)

T.test("refuses what JSON cannot hold", function()
	for _, value in ipairs({ {}, { 0 / 0 }, { math.huge }, { [{}] = 1 }, { print } }) do
		local text, problem = JSON.encode(value)
		T.equal(text, nil, "encoding of " .. T.describe(value))
		T.truthy(type(problem) == "string", "a reason is given")
	end
end)

T.test("decodes values and keeps arrays and objects apart", function()
	local value = assert(JSON.decode(
		' { "a" : [ ] , "b" : { } , "c" : [1, -2.5e1, true, null, "x\\u00e9\\ud83d\\ude00\\/"] } '))
	T.truthy(JSON.isArray(value.a) and JSON.isObject(value.b), "empty containers keep their kind")
	T.equal(value.c[1], 1)
	T.equal(value.c[2], -25)
	T.equal(value.c[3], true)
	T.equal(value.c[4], JSON.null)
	T.equal(value.c[5], "xé😀/")
	-- Only U+0000 to U+001F must be escaped; the application's writer leaves DEL as it is.
	T.equal(JSON.decode('"a\127b"'), "a\127b")
	local again = assert(JSON.decode(assert(JSON.encode(value))))
	T.truthy(JSON.isArray(again.a) and JSON.isObject(again.b), "kinds survive a round trip")
end)

T.test("refuses malformed text", function()
	local deep = string.rep("[", 100) .. string.rep("]", 100)
	local cases = { "", "[1,]", "{\"a\":1,}", "01", "1.", ".5", "-", "1e", "[1 2]", "{1:2}",
		'"\\ud800"', '"\\udc00x"', '"\\x"', '"a\tb"', '"open', "[1] x", "nul", "tru", deep,
		'{"a" 1}' }
	for _, text in ipairs(cases) do
		local value, problem = JSON.decode(text)
		T.equal(value, nil, "decoding of " .. text:sub(1, 20))
		T.truthy(type(problem) == "string", "a reason is given for " .. text:sub(1, 20))
	end
end)

T.run()
