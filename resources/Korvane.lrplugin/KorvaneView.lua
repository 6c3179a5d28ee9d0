--[[
What the catalogue shows: the one folder or collection open, its photos in a stable order with
their marks, the selection, and the label text of each colour. The host's catalogue calls may
yield, so everything here runs in a task, under LrTasks.pcall where a failure is caught.
]]

local LrTasks = import "LrTasks"

local JSON = require "KorvaneJSON"
local Texts = require "KorvaneTexts"

local KorvaneView = {}

KorvaneView.maxPhotos = 100000

local isColor = { red = true, yellow = true, green = true, blue = true, purple = true }

local function sourceIdentity(source)
	local ok, kind = LrTasks.pcall(function()
		return source:type()
	end)
	if not ok then
		return nil
	end
	if kind == "LrFolder" then
		return "folder:" .. source:getPath(), source:getName(), source:getPhotos(false)
	elseif kind == "LrCollection" then
		return string.format("collection:%.0f", source.localIdentifier), source:getName(),
			source:getPhotos()
	end
	return nil
end

local function markOf(raw, formatted)
	return { rating = raw.rating or 0, label = formatted.label or "" }
end

-- The marks of some photos, by photo.
function KorvaneView.readMarks(catalog, photos)
	local raw = catalog:batchGetRawMetadata(photos, { "rating" })
	local formatted = catalog:batchGetFormattedMetadata(photos, { "label" })
	local marks = {}
	for _, photo in ipairs(photos) do
		marks[photo] = markOf(raw[photo] or {}, formatted[photo] or {})
	end
	return marks
end

-- The ids of the selected photos. With nothing selected the host's target photos are the whole
-- filmstrip, so the active photo decides whether anything is selected. In Develop without Auto
-- Sync the target photos may be the active photo alone; a selection read short there shows as a
-- mismatch after "apply", never as a success.
local function selectedIDs(catalog)
	local ids = {}
	if not catalog:getTargetPhoto() then
		return ids
	end
	local photos = catalog:getTargetPhotos()
	local raw = catalog:batchGetRawMetadata(photos, { "uuid" })
	for _, photo in ipairs(photos) do
		ids[(raw[photo] or {}).uuid or ""] = true
	end
	return ids
end

-- The selected ids in view order.
function KorvaneView.selection(catalog, view)
	local selected = selectedIDs(catalog)
	local ids = JSON.array()
	for _, entry in ipairs(view.entries) do
		if selected[entry.id] then
			ids[#ids + 1] = entry.id
		end
	end
	return ids
end

-- The label text of each colour in the catalogue's own label set, or nil when the catalogue does
-- not tell. The reference leaves open which way the map points (its name says from label to
-- colour, its description from colour to label), so both are read and the way that names more
-- colours wins; on a tie, the way of its name.
function KorvaneView.catalogueColorLabels(catalog)
	local ok, map = LrTasks.pcall(function()
		return catalog:getLabelMapToColorName()
	end)
	if not ok or type(map) ~= "table" then
		return nil
	end
	local fromLabels, fromColors = {}, {}
	local labelCount, colorCount = 0, 0
	for key, value in pairs(map) do
		if type(key) == "string" and type(value) == "string" and key ~= "" and value ~= "" then
			if isColor[value] and not fromLabels[value] then
				fromLabels[value] = key
				labelCount = labelCount + 1
			end
			if isColor[key] then
				fromColors[key] = value
				colorCount = colorCount + 1
			end
		end
	end
	if labelCount == 0 and colorCount == 0 then
		return nil
	end
	return labelCount >= colorCount and fromLabels or fromColors
end

-- The colour a label text stands for in a view's label set, or nil.
function KorvaneView.colorOfLabel(colorLabels, label)
	for color, text in pairs(colorLabels) do
		if isColor[color] and text == label then
			return color
		end
	end
	return nil
end

-- What the catalogue shows: the view (catalogue, source, photos in a stable order, marks and
-- label texts), or nil and a message.
function KorvaneView.read(catalog)
	local sources = catalog:getActiveSources()
	if type(sources) ~= "table" or #sources ~= 1 then
		return nil, Texts.messages.source()
	end
	local collectionID, collectionName, photos = sourceIdentity(sources[1])
	if not collectionID then
		return nil, Texts.messages.source()
	end
	if #photos > KorvaneView.maxPhotos then
		return nil, Texts.messages.tooMany()
	end
	local raw = catalog:batchGetRawMetadata(photos, { "uuid", "rating", "path", "colorNameForLabel" })
	local formatted = catalog:batchGetFormattedMetadata(photos, { "fileName", "label" })
	-- The catalogue's own names first; for a colour it leaves unnamed, the text a photo of that
	-- colour carries; the default set's text last.
	local colorLabels = KorvaneView.catalogueColorLabels(catalog) or {}
	local entries = {}
	for _, photo in ipairs(photos) do
		local r, f = raw[photo] or {}, formatted[photo] or {}
		local entry = {
			photo = photo,
			id = r.uuid or "",
			name = f.fileName or "",
			path = r.path,
			mark = markOf(r, f),
		}
		entries[#entries + 1] = entry
		local color = r.colorNameForLabel
		if isColor[color] and not colorLabels[color] and entry.mark.label ~= "" then
			colorLabels[color] = entry.mark.label
		end
	end
	for color, text in pairs(Texts.defaultColorLabels()) do
		colorLabels[color] = colorLabels[color] or text
	end
	-- The host's filmstrip order is not exposed, so the view is ordered by name and id, which
	-- stays the same between a snapshot and the apply that follows it.
	table.sort(entries, function(a, b)
		if a.name ~= b.name then
			return a.name < b.name
		end
		return a.id < b.id
	end)
	local byID = {}
	for index, entry in ipairs(entries) do
		entry.position = index
		byID[entry.id] = entry
	end
	return {
		catalogPath = catalog:getPath(),
		collectionID = collectionID,
		collectionName = collectionName or "",
		entries = entries,
		byID = byID,
		colorLabels = colorLabels,
	}
end

return KorvaneView
