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
    -- failure injection:
    writeGate = "executed" | "aborted" | "error",
    ignoreWrites = { A1 = true },   -- writes to these photos are silently lost
    selectionDrops = 1,             -- setSelectedPhotos leaves out this many photos
    beforeWrite = function(state) end, -- runs inside the gate, before the plug-in's work
  }

Photo metadata can only be set inside the write-access gate, as in the host.
]]

local Mock = {}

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

---------------------------------------------------------------------------------------------------
-- Tasks

local LrTasks = {}

-- Synchronous, so that a test sees the whole exchange when the handler returns.
function LrTasks.startAsyncTask(work)
	work()
end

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

local photoObjects = {}

local function photoObject(uuid)
	if not photoObjects[uuid] then
		local photo = { uuid = uuid }
		function photo:type()
			return "LrPhoto"
		end
		function photo:getRawMetadata(key)
			local record = photoRecord(self.uuid)
			if key == "rating" then
				return record.rating ~= 0 and record.rating or nil
			elseif key == "colorNameForLabel" then
				return record.colorName or "none"
			end
			return record[key]
		end
		function photo:getFormattedMetadata(key)
			local record = photoRecord(self.uuid)
			if key == "label" then
				return record.label
			end
			return record[key]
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
				local colors = { red = true, yellow = true, green = true, blue = true, purple = true }
				record.colorName = "none"
				for color, text in pairs(state.colorLabels or {}) do
					if colors[color] and text == record.label then
						record.colorName = color
					end
				end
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
		return photosOf(source.photos)
	end
	return object
end

local catalog = {}

function catalog:getPath()
	return state.path
end

function catalog:getActiveSources()
	local sources = {}
	for i = 1, state.sourceCount or 1 do
		sources[i] = sourceObject()
	end
	return sources
end

function catalog:getTargetPhoto()
	local first = (state.selection or {})[1]
	return first and photoObject(first) or nil
end

function catalog:getTargetPhotos()
	if #(state.selection or {}) == 0 then
		return photosOf(state.source.photos)
	end
	return photosOf(state.selection)
end

function catalog:setSelectedPhotos(active, others)
	local selection = { active.uuid }
	for _, photo in ipairs(others) do
		selection[#selection + 1] = photo.uuid
	end
	for _ = 1, state.selectionDrops or 0 do
		table.remove(selection)
	end
	state.selection = selection
end

function catalog:findPhotoByUuid(uuid)
	return photoRecord(uuid) and photoObject(uuid) or nil
end

local function batch(photos, keys, read)
	local result = {}
	for _, photo in ipairs(photos) do
		local values = {}
		for _, key in ipairs(keys) do
			values[key] = read(photo, key)
		end
		result[photo] = values
	end
	return result
end

function catalog:batchGetRawMetadata(photos, keys)
	return batch(photos, keys, function(photo, key)
		return photo:getRawMetadata(key)
	end)
end

function catalog:batchGetFormattedMetadata(photos, keys)
	return batch(photos, keys, function(photo, key)
		return photo:getFormattedMetadata(key)
	end)
end

Mock.gateNames = {}

function catalog:withWriteAccessDo(actionName, work, timeoutParams)
	assert(type(actionName) == "string" and actionName ~= "", "a write needs an action name")
	assert(type(timeoutParams) == "table", "a write without a timeout can wait forever")
	Mock.gateNames[#Mock.gateNames + 1] = actionName
	local gate = state.writeGate or "executed"
	if gate == "error" then
		error("LrCatalog:withWriteAccessDo: the catalog is locked", 2)
	elseif gate ~= "executed" then
		return gate
	end
	writable = true
	local ok, problem = pcall(function()
		if state.beforeWrite then
			state.beforeWrite(state)
		end
		work()
	end)
	writable = false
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
	LrTasks = LrTasks,
}

local translations = {}
Mock.locKeys = {}

local function readTranslations(path)
	local table_ = {}
	local file = io.open(path, "rb")
	if not file then
		return table_
	end
	for line in file:lines() do
		local key, text = line:match('^"(%$%$%$/[^=]+)=(.*)"$')
		if key then
			table_[key] = text
		end
	end
	file:close()
	return table_
end
Mock.readTranslations = readTranslations

-- options: pluginSource (folder with the plug-in's files), pluginPath (where the host thinks the
-- plug-in lives; its parent holds the exchange folder), language ("ja" or "en"), state.
function Mock.install(options)
	state = options.state
	photoObjects = {}
	Mock.writes = 0
	Mock.gateNames = {}
	writable = false
	translations = {}
	if options.language == "en" then
		translations = readTranslations(options.pluginSource .. "/TranslatedStrings_en.txt")
	end
	_G.import = function(name)
		local module = modules[name]
		if not module then
			error("the mock SDK has no " .. tostring(name), 2)
		end
		return module
	end
	_G.LOC = function(spec)
		local key, default = spec:match("^(%$%$%$/[^=]+)=(.*)$")
		assert(key, "LOC needs a key and a default text: " .. spec)
		Mock.locKeys[key] = default
		return translations[key] or default
	end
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
