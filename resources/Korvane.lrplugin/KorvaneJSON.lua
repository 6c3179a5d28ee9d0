--[[
A small JSON codec. The SDK carries none, and Lua 5.1 cannot tell an empty array from an empty
object, so every decoded table remembers its kind in a metatable and the encoder asks for that kind
on empty tables instead of guessing.
]]

local JSON = {}

local arrayKind = { __jsonKind = "array" }
local objectKind = { __jsonKind = "object" }

-- The one value that stands for JSON null, since nil cannot be stored in a table.
JSON.null = setmetatable({}, { __tostring = function() return "null" end })

function JSON.array(t)
	return setmetatable(t or {}, arrayKind)
end

function JSON.object(t)
	return setmetatable(t or {}, objectKind)
end

function JSON.isArray(value)
	return type(value) == "table" and getmetatable(value) == arrayKind
end

function JSON.isObject(value)
	return type(value) == "table" and getmetatable(value) == objectKind
end

-- Deep enough for every request and answer, shallow enough that hostile nesting cannot exhaust
-- the stack.
local maxDepth = 64

---------------------------------------------------------------------------------------------------
-- Encoding

local escapes = {
	['"'] = '\\"',
	['\\'] = '\\\\',
	['\b'] = '\\b',
	['\f'] = '\\f',
	['\n'] = '\\n',
	['\r'] = '\\r',
	['\t'] = '\\t',
}

local function encodeString(s)
	return '"' .. s:gsub('[%c"\\]', function(c)
		return escapes[c] or string.format("\\u%04x", c:byte())
	end) .. '"'
end

local function encodeNumber(n)
	if n ~= n or n == math.huge or n == -math.huge then
		error("JSON cannot hold a non-finite number", 0)
	end
	-- Whole numbers must not grow a fraction or an exponent: the other side reads them as
	-- integers, and "%.14g" would round large identifiers.
	if n == math.floor(n) and math.abs(n) < 2 ^ 53 then
		return string.format("%.0f", n)
	end
	return string.format("%.17g", n)
end

local function isSequence(t)
	local count = 0
	for _ in pairs(t) do
		count = count + 1
	end
	for i = 1, count do
		if t[i] == nil then
			return false
		end
	end
	return true
end

local encodeValue

local function encodeTable(t, depth, parts)
	if depth > maxDepth then
		error("JSON nesting is too deep", 0)
	end
	local kind = getmetatable(t)
	if kind ~= arrayKind and kind ~= objectKind then
		if next(t) == nil then
			error("an empty table must be marked as an array or an object", 0)
		end
		kind = isSequence(t) and arrayKind or objectKind
	end
	if kind == arrayKind then
		parts[#parts + 1] = "["
		for i = 1, #t do
			if i > 1 then
				parts[#parts + 1] = ","
			end
			encodeValue(t[i], depth + 1, parts)
		end
		parts[#parts + 1] = "]"
		return
	end
	local keys = {}
	for key in pairs(t) do
		if type(key) ~= "string" then
			error("an object key must be a string", 0)
		end
		keys[#keys + 1] = key
	end
	-- A fixed key order makes answers reproducible, which keeps the tests simple.
	table.sort(keys)
	parts[#parts + 1] = "{"
	for i, key in ipairs(keys) do
		if i > 1 then
			parts[#parts + 1] = ","
		end
		parts[#parts + 1] = encodeString(key)
		parts[#parts + 1] = ":"
		encodeValue(t[key], depth + 1, parts)
	end
	parts[#parts + 1] = "}"
end

encodeValue = function(value, depth, parts)
	local kind = type(value)
	if value == JSON.null then
		parts[#parts + 1] = "null"
	elseif kind == "string" then
		parts[#parts + 1] = encodeString(value)
	elseif kind == "number" then
		parts[#parts + 1] = encodeNumber(value)
	elseif kind == "boolean" then
		parts[#parts + 1] = value and "true" or "false"
	elseif kind == "table" then
		encodeTable(value, depth, parts)
	else
		error("JSON cannot hold a value of type " .. kind, 0)
	end
end

-- Returns the compact text, or nil and a reason.
function JSON.encode(value)
	local parts = {}
	local ok, problem = pcall(encodeValue, value, 0, parts)
	if not ok then
		return nil, problem
	end
	return table.concat(parts)
end

---------------------------------------------------------------------------------------------------
-- Decoding

local function fail(position, what)
	error({ jsonError = string.format("%s at byte %d", what, position) }, 0)
end

local function skipSpace(text, position)
	return text:find("[^ \t\r\n]", position) or #text + 1
end

local function utf8Bytes(code)
	if code < 0x80 then
		return string.char(code)
	elseif code < 0x800 then
		return string.char(0xC0 + math.floor(code / 0x40), 0x80 + code % 0x40)
	elseif code < 0x10000 then
		return string.char(0xE0 + math.floor(code / 0x1000), 0x80 + math.floor(code / 0x40) % 0x40,
			0x80 + code % 0x40)
	end
	return string.char(0xF0 + math.floor(code / 0x40000), 0x80 + math.floor(code / 0x1000) % 0x40,
		0x80 + math.floor(code / 0x40) % 0x40, 0x80 + code % 0x40)
end

local simpleEscapes = { ['"'] = '"', ['\\'] = '\\', ['/'] = '/', b = '\b', f = '\f', n = '\n',
	r = '\r', t = '\t' }

local function readHex4(text, position)
	local digits = text:sub(position, position + 3)
	if not digits:match("^%x%x%x%x$") then
		fail(position, "a \\u escape needs four hexadecimal digits")
	end
	return tonumber(digits, 16)
end

local function decodeString(text, position)
	-- position is at the opening quote.
	local parts = {}
	local i = position + 1
	while true do
		-- Only U+0000 to U+001F are refused raw; %c would also refuse DEL, which JSON allows.
		local stop = text:find('["\\%z\1-\31]', i)
		if not stop then
			fail(position, "an unterminated string")
		end
		parts[#parts + 1] = text:sub(i, stop - 1)
		local c = text:sub(stop, stop)
		if c == '"' then
			return table.concat(parts), stop + 1
		elseif c == "\\" then
			local e = text:sub(stop + 1, stop + 1)
			if simpleEscapes[e] then
				parts[#parts + 1] = simpleEscapes[e]
				i = stop + 2
			elseif e == "u" then
				local code = readHex4(text, stop + 2)
				i = stop + 6
				if code >= 0xD800 and code <= 0xDBFF then
					if text:sub(i, i + 1) ~= "\\u" then
						fail(stop, "a lone surrogate")
					end
					local low = readHex4(text, i + 2)
					if low < 0xDC00 or low > 0xDFFF then
						fail(stop, "a lone surrogate")
					end
					code = 0x10000 + (code - 0xD800) * 0x400 + (low - 0xDC00)
					i = i + 6
				elseif code >= 0xDC00 and code <= 0xDFFF then
					fail(stop, "a lone surrogate")
				end
				parts[#parts + 1] = utf8Bytes(code)
			else
				fail(stop, "an unknown escape")
			end
		else
			fail(stop, "a control character inside a string")
		end
	end
end

local decodeValue

local function decodeNumber(text, position)
	-- The JSON grammar: an optional minus, 0 or a digit run without a leading zero, an optional
	-- fraction with digits, an optional exponent with digits.
	local i = position
	if text:sub(i, i) == "-" then
		i = i + 1
	end
	local whole = text:match("^%d+", i)
	if not whole or (#whole > 1 and whole:sub(1, 1) == "0") then
		fail(position, "a malformed number")
	end
	i = i + #whole
	if text:sub(i, i) == "." then
		local fraction = text:match("^%d+", i + 1)
		if not fraction then
			fail(position, "a malformed number")
		end
		i = i + 1 + #fraction
	end
	if text:sub(i, i):match("[eE]") then
		local exponent = text:match("^[-+]?%d+", i + 1)
		if not exponent then
			fail(position, "a malformed number")
		end
		i = i + 1 + #exponent
	end
	return tonumber(text:sub(position, i - 1)), i
end

local literals = { ["true"] = true, ["false"] = false }

decodeValue = function(text, position, depth)
	if depth > maxDepth then
		fail(position, "nesting that is too deep")
	end
	position = skipSpace(text, position)
	local c = text:sub(position, position)
	if c == "{" then
		local result = JSON.object()
		position = skipSpace(text, position + 1)
		if text:sub(position, position) == "}" then
			return result, position + 1
		end
		while true do
			if text:sub(position, position) ~= '"' then
				fail(position, "an object key that is not a string")
			end
			local key
			key, position = decodeString(text, position)
			position = skipSpace(text, position)
			if text:sub(position, position) ~= ":" then
				fail(position, "a missing colon")
			end
			local value
			value, position = decodeValue(text, position + 1, depth + 1)
			result[key] = value
			position = skipSpace(text, position)
			local separator = text:sub(position, position)
			if separator == "}" then
				return result, position + 1
			elseif separator ~= "," then
				fail(position, "a missing comma in an object")
			end
			position = skipSpace(text, position + 1)
		end
	elseif c == "[" then
		local result = JSON.array()
		position = skipSpace(text, position + 1)
		if text:sub(position, position) == "]" then
			return result, position + 1
		end
		while true do
			local value
			value, position = decodeValue(text, position, depth + 1)
			result[#result + 1] = value
			position = skipSpace(text, position)
			local separator = text:sub(position, position)
			if separator == "]" then
				return result, position + 1
			elseif separator ~= "," then
				fail(position, "a missing comma in an array")
			end
			position = position + 1
		end
	elseif c == '"' then
		return decodeString(text, position)
	elseif c == "-" or c:match("%d") then
		return decodeNumber(text, position)
	end
	for word, value in pairs(literals) do
		if text:sub(position, position + #word - 1) == word then
			return value, position + #word
		end
	end
	if text:sub(position, position + 3) == "null" then
		return JSON.null, position + 4
	end
	fail(position, "an unexpected character")
end

-- Returns the value, or nil and a reason. JSON null comes back as JSON.null.
function JSON.decode(text)
	if type(text) ~= "string" then
		return nil, "JSON text must be a string"
	end
	local ok, value, position = pcall(decodeValue, text, 1, 0)
	if not ok then
		if type(value) == "table" and value.jsonError then
			return nil, value.jsonError
		end
		error(value, 0)
	end
	if skipSpace(text, position) <= #text then
		return nil, string.format("trailing text at byte %d", position)
	end
	return value
end

return JSON
