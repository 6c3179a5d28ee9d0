--[[
A stand-in for the parts of the host SDK the plug-in uses, over a plain catalogue table that tests
build and inspect:

  state = {
    path = "/Users/me/Pictures/Shoot.lrcat", version = "13.1",
    photos = { { uuid = "A1", fileName = "IMG_0001.CR3", path = "/Shoot/IMG_0001.CR3",
                 rating = 0, label = "", colorName = "none" }, ... },
    source = { kind = "folder", path = "/Shoot", name = "Shoot", photos = { "A1", ... } }
          or { kind = "collection", id = 42, name = "Picks", photos = { ... } },
    sourceCount = 1,            -- how many sources are active (the plug-in wants exactly one)
    selection = { "A1", ... },  -- the first one is the active photo
    colorLabels = { red = "Red", ... }, -- the catalogue's label set: each colour's label text
    labelMap = nil | "colorToLabel" | "fails", -- how getLabelMapToColorName answers: label text to
                                -- colour, as its name says, by default
    -- failure injection:
    writeGate = "executed" | "aborted" | "error",
    ignoreWrites = { A1 = true },   -- writes to these photos are silently lost
    selectionDrops = 1,             -- setSelectedPhotos leaves out this many photos
    selectionLag = 0.5,             -- seconds the tasks sleep before a new selection reads back
    beforeWrite = function(state) end, -- runs inside the gate, before the plug-in's work
  }

As in the host: photo metadata can only be set inside the write-access gate; a label's colour
follows its text only once the gate has closed; a label text outside the set is a custom label,
whose colour reads as "white"; and catalogue reads, the gate and sleeping wait (MockTasks.lua).
]]

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$") or "."
if not package.path:find(here, 1, true) then
	package.path = here .. "/?.lua;" .. package.path
end

local Tasks = require "MockTasks"
local Localization = require "MockLocalization"

local Mock = {}
Mock.tasks = Tasks

local function shellQuote(text)
	return "'" .. text:gsub("'", "'\\''") .. "'"
end

local function command(line)
	local pipe = io.popen(line .. " 2>/dev/null")
	local output = pipe:read("*a")
	pipe:close()
	return (output:gsub("\n$", ""))
end

---------------------------------------------------------------------------------------------------
-- Files and paths

local LrPathUtils = {}

function LrPathUtils.child(path, name)
	if path:sub(-1) == "/" then
		return path .. name
	end
	return path .. "/" .. name
end

function LrPathUtils.parent(path)
	local parent = path:gsub("/+$", ""):match("^(.*)/[^/]*$")
	if parent == nil then
		return nil
	end
	return parent == "" and "/" or parent
end

function LrPathUtils.leafName(path)
	return path:gsub("/+$", ""):match("([^/]*)$")
end

function LrPathUtils.removeExtension(path)
	return (path:gsub("%.[^./]*$", ""))
end

local LrFileUtils = {}

-- Follows links, as the host does.
function LrFileUtils.exists(path)
	local kind = command("stat -L -c %F " .. shellQuote(path))
	if kind == "directory" then
		return "directory"
	elseif kind ~= "" then
		return "file"
	end
	return false
end

function LrFileUtils.resolveAllAliases(path)
	local resolved = command("realpath -m " .. shellQuote(path))
	return resolved ~= "" and resolved or path
end

function LrFileUtils.fileAttributes(path)
	local size = tonumber(command("stat -L -c %s " .. shellQuote(path)))
	return size and { fileSize = size } or nil
end

-- The whole of a file, or nil; the tests read the plug-in's answers with it too.
function Mock.readWholeFile(path)
	local file = io.open(path, "rb")
	if not file then
		return nil
	end
	local text = file:read("*a")
	file:close()
	return text
end

LrFileUtils.readFile = Mock.readWholeFile

---------------------------------------------------------------------------------------------------
-- The catalogue

local state
local writable = false
Mock.writes = 0

-- Position of each uuid in state.photos, so that large catalogues stay quick; checked on every
-- use and rebuilt when a test has changed the list.
local recordIndex, indexedPhotos = {}, nil

local function photoRecord(uuid)
	for attempt = 1, 2 do
		if attempt == 2 or indexedPhotos ~= state.photos then
			recordIndex, indexedPhotos = {}, state.photos
			for position, record in ipairs(state.photos) do
				if recordIndex[record.uuid] == nil then
					recordIndex[record.uuid] = position
				end
			end
		end
		local position = recordIndex[uuid]
		local record = position and state.photos[position]
		if record and record.uuid == uuid then
			return record
		end
	end
	return nil
end

local colorNames = { red = true, yellow = true, green = true, blue = true, purple = true }

-- The colour the label set gives a label text.
local function colorOfLabel(label)
	if label == "" then
		return "none"
	end
	for color, text in pairs(state.colorLabels or {}) do
		if colorNames[color] and text == label then
			return color
		end
	end
	return "white"
end

-- Records whose label was written in the open gate; their colour follows when it closes.
local relabelled = {}

local function settleColors()
	for record in pairs(relabelled) do
		record.colorName = colorOfLabel(record.label)
	end
	relabelled = {}
end

-- Reads that do not wait, for the batch reads, which wait once for the whole batch.
local function rawValue(record, key)
	if key == "rating" then
		return record.rating ~= 0 and record.rating or nil
	elseif key == "colorNameForLabel" then
		return record.colorName or "none"
	end
	return record[key]
end

local function formattedValue(record, key)
	return record[key]
end

local photoObjects = {}

local function photoObject(uuid)
	if not photoObjects[uuid] then
		local photo = { uuid = uuid }
		function photo:type()
			return "LrPhoto"
		end
		function photo:getRawMetadata(key)
			Tasks.wait()
			return rawValue(photoRecord(self.uuid), key)
		end
		function photo:getFormattedMetadata(key)
			Tasks.wait()
			return formattedValue(photoRecord(self.uuid), key)
		end
		function photo:setRawMetadata(key, value)
			if not writable then
				error("setRawMetadata outside withWriteAccessDo", 2)
			end
			local record = photoRecord(self.uuid)
			if state.ignoreWrites and state.ignoreWrites[self.uuid] then
				return
			end
			Mock.writes = Mock.writes + 1
			if key == "rating" then
				record.rating = value or 0
			elseif key == "label" then
				record.label = value or ""
				relabelled[record] = true
			else
				error("unexpected metadata key " .. tostring(key), 2)
			end
		end
		photoObjects[uuid] = photo
	end
	return photoObjects[uuid]
end

local function photosOf(uuids)
	local photos = {}
	for _, uuid in ipairs(uuids) do
		photos[#photos + 1] = photoObject(uuid)
	end
	return photos
end

local function sourceObject()
	local source = state.source
	local object = {}
	if source.kind == "folder" then
		function object:type()
			return "LrFolder"
		end
		function object:getPath()
			return source.path
		end
	elseif source.kind == "collection" then
		object.localIdentifier = source.id
		function object:type()
			return "LrCollection"
		end
	else
		function object:type()
			return "LrPublishedCollection"
		end
	end
	function object:getName()
		return source.name
	end
	function object:getPhotos()
		Tasks.wait()
		return photosOf(source.photos)
	end
	return object
end

local catalog = {}

function catalog:getPath()
	return state.path
end

function catalog:getActiveSources()
	Tasks.wait()
	local sources = {}
	for i = 1, state.sourceCount or 1 do
		sources[i] = sourceObject()
	end
	return sources
end

-- A selection set while state.selectionLag is in force, and the task clock at which it shows.
local pendingSelection

local function currentSelection()
	if pendingSelection and Tasks.clock >= pendingSelection.at then
		state.selection, pendingSelection = pendingSelection.uuids, nil
	end
	return state.selection or {}
end

function catalog:getTargetPhoto()
	Tasks.wait()
	local first = currentSelection()[1]
	return first and photoObject(first) or nil
end

function catalog:getTargetPhotos()
	Tasks.wait()
	local selection = currentSelection()
	if #selection == 0 then
		return photosOf(state.source.photos)
	end
	return photosOf(selection)
end

-- Whether each call of setSelectedPhotos came inside the write gate.
Mock.selectionsInGate = {}

function catalog:setSelectedPhotos(active, others)
	local selection = { active.uuid }
	for _, photo in ipairs(others) do
		selection[#selection + 1] = photo.uuid
	end
	for _ = 1, state.selectionDrops or 0 do
		table.remove(selection)
	end
	Mock.selectionsInGate[#Mock.selectionsInGate + 1] = writable
	if state.selectionLag then
		pendingSelection = { uuids = selection, at = Tasks.clock + state.selectionLag }
	else
		state.selection = selection
	end
end

function catalog:findPhotoByUuid(uuid)
	Tasks.wait()
	return photoRecord(uuid) and photoObject(uuid) or nil
end

local function batch(photos, keys, read)
	Tasks.wait()
	local result = {}
	for _, photo in ipairs(photos) do
		local record = photoRecord(photo.uuid)
		local values = {}
		for _, key in ipairs(keys) do
			values[key] = read(record, key)
		end
		result[photo] = values
	end
	return result
end

function catalog:batchGetRawMetadata(photos, keys)
	return batch(photos, keys, rawValue)
end

function catalog:batchGetFormattedMetadata(photos, keys)
	return batch(photos, keys, formattedValue)
end

function catalog:getLabelMapToColorName()
	Tasks.wait()
	if state.labelMap == "fails" then
		error("LrCatalog:getLabelMapToColorName: not available", 2)
	end
	local map = {}
	for color, text in pairs(state.colorLabels or {}) do
		if state.labelMap == "colorToLabel" then
			map[color] = text
		else
			map[text] = color
		end
	end
	return map
end

Mock.gateNames = {}

function catalog:withWriteAccessDo(actionName, work, timeoutParams)
	assert(type(actionName) == "string" and actionName ~= "", "a write needs an action name")
	assert(type(timeoutParams) == "table" and type(timeoutParams.timeout) == "number",
		"a write without a timeout can wait forever")
	Mock.gateNames[#Mock.gateNames + 1] = actionName
	-- Waiting for the gate.
	Tasks.wait()
	local gate = state.writeGate or "executed"
	if gate == "error" then
		error("LrCatalog:withWriteAccessDo: the catalog is locked", 2)
	elseif gate ~= "executed" then
		return gate
	end
	writable = true
	local ok, problem = Tasks.LrTasks.pcall(function()
		if state.beforeWrite then
			state.beforeWrite(state)
		end
		work()
	end)
	writable = false
	settleColors()
	if not ok then
		error(problem, 0)
	end
	return "executed"
end

local LrApplication = {}

function LrApplication.activeCatalog()
	return catalog
end

function LrApplication.versionString()
	return state.version or "13.1"
end

---------------------------------------------------------------------------------------------------
-- Installing

local modules = {
	LrApplication = LrApplication,
	LrFileUtils = LrFileUtils,
	LrPathUtils = LrPathUtils,
	LrTasks = Tasks.LrTasks,
}

Mock.readDictionary = Localization.readDictionary

-- options: pluginSource (folder with the plug-in's files), pluginPath (where the host thinks the
-- plug-in lives; its parent holds the exchange folder), language (the host's interface language,
-- such as "ja", "en" or "de"), state.
function Mock.install(options)
	state = options.state
	photoObjects = {}
	relabelled = {}
	pendingSelection = nil
	Mock.writes = 0
	Mock.gateNames = {}
	Mock.selectionsInGate = {}
	writable = false
	Tasks.reset()
	Localization.install(options.pluginSource, options.language)
	_G.import = function(name)
		local module = modules[name]
		if not module then
			error("the mock SDK has no " .. tostring(name), 2)
		end
		return module
	end
	_G.LOC = Localization.LOC
	_G._PLUGIN = { path = options.pluginPath, id = "local.korvane.bridge.file" }
	if not package.path:find(options.pluginSource, 1, true) then
		package.path = options.pluginSource .. "/?.lua;" .. package.path
	end
	for name in pairs(package.loaded) do
		if name:match("^Korvane") then
			package.loaded[name] = nil
		end
	end
end

function Mock.state()
	return state
end

-- Loads Info.lua as the host does and returns the manifest and the URL handler it names.
function Mock.loadPlugin(pluginSource)
	local manifest = dofile(pluginSource .. "/Info.lua")
	local handler = dofile(pluginSource .. "/" .. manifest.URLHandler)
	return manifest, handler
end

return Mock
