--[[
The host's LOC with its rules: a key of letters, digits and slashes after "$$$/", a default text
of low ASCII only, and the dictionary "TranslatedStrings_<language>.txt" in the plug-in's top
folder (UTF-8, one double-quoted "key=text" a line). With no dictionary for the language, or no
line for the key, the default is shown.
]]

local Localization = {}

local dictionary = {}

-- The entries of a dictionary file, and the lines that are not entries.
function Localization.readDictionary(path)
	local entries, strays = {}, {}
	local file = io.open(path, "rb")
	if not file then
		return entries, strays
	end
	local number = 0
	for line in file:lines() do
		number = number + 1
		line = line:gsub("\r$", "")
		if number == 1 then
			line = line:gsub("^\239\187\191", "")
		end
		local key, text = line:match('^"(%$%$%$/[%w/]+)=(.*)"$')
		if key then
			entries[key] = text
		elseif line ~= "" then
			strays[#strays + 1] = line
		end
	end
	file:close()
	return entries, strays
end

function Localization.install(pluginSource, language)
	dictionary = {}
	if language then
		dictionary = Localization.readDictionary(pluginSource .. "/TranslatedStrings_" .. language
			.. ".txt")
	end
end

function Localization.LOC(zstring)
	local key, default = tostring(zstring):match("^(%$%$%$/[%w/]+)=(.*)$")
	if not key then
		error("LOC needs a key of letters, digits and slashes and a default text: "
			.. tostring(zstring), 2)
	end
	if default:find("[^\32-\126]") then
		error("the default text of " .. key .. " is not low ASCII", 2)
	end
	return dictionary[key] or default
end

return Localization
