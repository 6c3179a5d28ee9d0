--[[
The three actions on the open catalogue. "apply" and "undo" change nothing unless the catalogue
still shows what the application planned on and every photo still carries the marks it expects,
and they answer success only after reading the result back. Every catalogue call may yield, so
the actions run in a task, and a call that may fail is protected with LrTasks.pcall, never with
Lua's own pcall, across which nothing can yield.
]]

local LrApplication = import "LrApplication"
local LrPathUtils = import "LrPathUtils"
local LrTasks = import "LrTasks"

local JSON = require "KorvaneJSON"
local Texts = require "KorvaneTexts"
local View = require "KorvaneView"

local KorvaneCatalog = {}

local messages = Texts.messages

-- How long a selection may take to read back: the host's selection can lag behind the call that
-- sets it.
KorvaneCatalog.selectionChecks = 20
KorvaneCatalog.selectionCheckSeconds = 0.1

local function failure(message)
	return { ok = false, error = message }
end

---------------------------------------------------------------------------------------------------
-- Checking a request

local function isWholeNumber(n)
	return type(n) == "number" and n == math.floor(n)
end

local function isMark(mark)
	return JSON.isObject(mark) and isWholeNumber(mark.rating) and mark.rating >= 0
		and mark.rating <= 5 and type(mark.label) == "string"
end

local function areChanges(changes)
	if not JSON.isArray(changes) then
		return false
	end
	for _, change in ipairs(changes) do
		if not JSON.isObject(change) or type(change.id) ~= "string" or change.id == ""
			or not isMark(change.before) or not isMark(change.after) then
			return false
		end
	end
	return true
end

local function areTexts(list)
	if not JSON.isArray(list) then
		return false
	end
	for _, text in ipairs(list) do
		if type(text) ~= "string" then
			return false
		end
	end
	return true
end

local function isExpected(snapshot)
	if not JSON.isObject(snapshot) or type(snapshot.documentID) ~= "string"
		or type(snapshot.collectionID) ~= "string" or not JSON.isArray(snapshot.variants) then
		return false
	end
	for _, variant in ipairs(snapshot.variants) do
		if not JSON.isObject(variant) or type(variant.id) ~= "string"
			or type(variant.name) ~= "string" then
			return false
		end
	end
	return true
end

local function sameMark(a, b)
	return a.rating == b.rating and a.label == b.label
end

-- The photos shown as a set of id and name pairs.
local function sameShownPhotos(view, variants)
	if #variants ~= #view.entries then
		return false
	end
	local names = {}
	for _, variant in ipairs(variants) do
		if names[variant.id] then
			return false
		end
		names[variant.id] = variant.name
	end
	for _, entry in ipairs(view.entries) do
		if names[entry.id] ~= entry.name then
			return false
		end
	end
	return true
end

local function sameSet(list, set)
	local count, seen = 0, {}
	for _, id in ipairs(list) do
		if not seen[id] then
			seen[id] = true
			count = count + 1
		end
		if not set[id] then
			return false
		end
	end
	local setCount = 0
	for _ in pairs(set) do
		setCount = setCount + 1
	end
	return count == setCount
end

---------------------------------------------------------------------------------------------------
-- Writing

local function setMark(photo, mark)
	photo:setRawMetadata("rating", mark.rating > 0 and mark.rating or nil)
	photo:setRawMetadata("label", mark.label)
end

-- Runs a change inside one write-access gate. Returns "written", "changed" when the work found the
-- marks changed once it held the gate (and wrote nothing), or "failed".
local function withWriteAccess(catalog, actionName, work)
	local outcome = "failed"
	local ok, status = LrTasks.pcall(function()
		return catalog:withWriteAccessDo(actionName, function()
			outcome = work() and "written" or "changed"
		end, { timeout = 10 })
	end)
	if not ok or (status ~= nil and status ~= "executed") then
		return "failed"
	end
	return outcome
end

-- True when every photo still carries the marks one side of its change says; checked again inside
-- the gate, since another writer may have changed a mark after the first check.
local function marksAre(catalog, photos, changes, side)
	local marks = View.readMarks(catalog, photos)
	for index, change in ipairs(changes) do
		if not sameMark(marks[photos[index]], change[side]) then
			return false
		end
	end
	return true
end

-- True when every photo whose label on one side of its change stands for a colour of the label
-- set shows that colour. The text alone cannot tell: a text outside the set makes a custom label
-- that reads back the same. The host gives a label its colour only once the gate has closed, so
-- this is read after it.
local function colorsAre(catalog, photos, changes, side, colorLabels)
	local raw = catalog:batchGetRawMetadata(photos, { "colorNameForLabel" })
	for index, change in ipairs(changes) do
		local color = View.colorOfLabel(colorLabels, change[side].label)
		if color and (raw[photos[index]] or {}).colorNameForLabel ~= color then
			return false
		end
	end
	return true
end

-- Selects the photos and reads the selection back, waiting a little for it to show. Returns the
-- selected ids in view order and whether they are the wanted ones. No write-gate rule is
-- documented for the selection, and it is set outside the gate as plug-ins that work do.
local function selectAndConfirm(catalog, view, toSelect, wanted)
	-- Built by hand: unpack cannot spread a view of many thousand photos into a call.
	local others = {}
	for index = 2, #toSelect do
		others[#others + 1] = toSelect[index]
	end
	catalog:setSelectedPhotos(toSelect[1], others)
	local wantedSet = {}
	for _, id in ipairs(wanted) do
		wantedSet[id] = true
	end
	local selected = View.selection(catalog, view)
	for _ = 1, KorvaneCatalog.selectionChecks do
		if sameSet(selected, wantedSet) then
			break
		end
		LrTasks.sleep(KorvaneCatalog.selectionCheckSeconds)
		selected = View.selection(catalog, view)
	end
	return selected, sameSet(selected, wantedSet)
end

---------------------------------------------------------------------------------------------------
-- The actions

local actions = {}
KorvaneCatalog.actions = actions

function actions.snapshot()
	local catalog = LrApplication.activeCatalog()
	local view, problem = View.read(catalog)
	if not view then
		return failure(problem)
	end
	local variants, marks = JSON.array(), JSON.array()
	for _, entry in ipairs(view.entries) do
		variants[#variants + 1] = JSON.object({
			id = entry.id,
			name = entry.name,
			visible = true,
			position = entry.position,
			imagePath = entry.path,
		})
		marks[#marks + 1] = JSON.object({
			id = entry.id,
			rating = entry.mark.rating,
			label = entry.mark.label,
		})
	end
	local path = view.catalogPath
	return {
		ok = true,
		snapshot = JSON.object({
			version = LrApplication.versionString(),
			documentID = path,
			documentName = LrPathUtils.removeExtension(LrPathUtils.leafName(path)),
			collectionID = view.collectionID,
			collectionName = view.collectionName,
			variants = variants,
			selectedIDs = View.selection(catalog, view),
		}),
		marks = marks,
		colorLabels = JSON.object(view.colorLabels),
	}
end

function actions.apply(request)
	local expected, wanted, changes = request.expected, request.selectedIDs, request.changes
	if not isExpected(expected) or not areTexts(wanted) or #wanted == 0
		or not areChanges(changes) then
		return failure(messages.badRequest())
	end
	local catalog = LrApplication.activeCatalog()
	if catalog:getPath() ~= expected.documentID then
		return failure(messages.catalogChanged())
	end
	local view, problem = View.read(catalog)
	if not view then
		return failure(problem)
	end
	if view.collectionID ~= expected.collectionID then
		return failure(messages.sourceChanged())
	end
	if not sameShownPhotos(view, expected.variants) then
		return failure(messages.photosChanged())
	end
	local toSelect = {}
	for _, id in ipairs(wanted) do
		if not view.byID[id] then
			return failure(messages.photosChanged())
		end
		toSelect[#toSelect + 1] = view.byID[id].photo
	end
	for _, change in ipairs(changes) do
		local entry = view.byID[change.id]
		if not entry then
			return failure(messages.photosChanged())
		end
		if not sameMark(entry.mark, change.before) then
			return failure(messages.marksChanged())
		end
	end

	local photos = {}
	for _, change in ipairs(changes) do
		photos[#photos + 1] = view.byID[change.id].photo
	end
	if #changes > 0 then
		local outcome = withWriteAccess(catalog, Texts.applyActionName(), function()
			if not marksAre(catalog, photos, changes, "before") then
				return false
			end
			for index, change in ipairs(changes) do
				setMark(photos[index], change.after)
			end
			return true
		end)
		if outcome == "changed" then
			return failure(messages.marksChanged())
		elseif outcome ~= "written" then
			return failure(messages.writeFailed())
		end
	end

	local selected, confirmed = selectAndConfirm(catalog, view, toSelect, wanted)
	if not confirmed then
		return failure(messages.selectionMismatch())
	end
	if not marksAre(catalog, photos, changes, "after")
		or not colorsAre(catalog, photos, changes, "after", view.colorLabels) then
		return failure(messages.marksMismatch())
	end
	return { ok = true, selectedIDs = selected }
end

function actions.undo(request)
	local catalogPath, changes = request.catalogPath, request.changes
	if type(catalogPath) ~= "string" or not areChanges(changes) then
		return failure(messages.badRequest())
	end
	local catalog = LrApplication.activeCatalog()
	if catalog:getPath() ~= catalogPath then
		return failure(messages.undoCatalog())
	end
	local photos = {}
	for index, change in ipairs(changes) do
		local photo = catalog:findPhotoByUuid(change.id)
		if not photo then
			return failure(messages.undoMissing())
		end
		photos[index] = photo
	end
	local marks = View.readMarks(catalog, photos)
	local toRestore = {}
	for index, change in ipairs(changes) do
		local mark = marks[photos[index]]
		if sameMark(mark, change.after) then
			toRestore[#toRestore + 1] = index
		elseif not sameMark(mark, change.before) then
			return failure(messages.undoChanged())
		end
	end
	if #toRestore > 0 then
		local restorePhotos, restoreChanges = {}, {}
		for _, index in ipairs(toRestore) do
			restorePhotos[#restorePhotos + 1] = photos[index]
			restoreChanges[#restoreChanges + 1] = changes[index]
		end
		local outcome = withWriteAccess(catalog, Texts.undoActionName(), function()
			if not marksAre(catalog, restorePhotos, restoreChanges, "after") then
				return false
			end
			for index, change in ipairs(restoreChanges) do
				setMark(restorePhotos[index], change.before)
			end
			return true
		end)
		if outcome == "changed" then
			return failure(messages.undoChanged())
		elseif outcome ~= "written" then
			return failure(messages.writeFailed())
		end
	end
	-- Only the catalogue's own label set tells which restored texts stand for a colour.
	local colorLabels = View.catalogueColorLabels(catalog) or {}
	if not marksAre(catalog, photos, changes, "before")
		or not colorsAre(catalog, photos, changes, "before", colorLabels) then
		return failure(messages.undoMismatch())
	end
	return { ok = true }
end

return KorvaneCatalog
