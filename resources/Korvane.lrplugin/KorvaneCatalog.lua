--[[
The three actions on the open catalogue. "apply" and "undo" change nothing unless the catalogue
still shows what the application planned on and every photo still carries the marks it expects,
and they answer success only after reading the result back.
]]

local LrApplication = import "LrApplication"
local LrPathUtils = import "LrPathUtils"

local JSON = require "KorvaneJSON"

local KorvaneCatalog = {}

-- Functions, so that each text is looked up in the host's language when it is shown.
KorvaneCatalog.messages = {
	badRequest = function()
		return LOC "$$$/Korvane/Error/BadRequest=依頼の内容を読み取れません。コルヴァーネとプラグインを最新版にしてください。"
	end,
	protocol = function()
		return LOC "$$$/Korvane/Error/Protocol=この依頼の形式には対応していません。コルヴァーネとプラグインを最新版にしてください。"
	end,
	internal = function()
		return LOC "$$$/Korvane/Error/Internal=プラグインの処理中に問題が起きました。もう一度実行してください。"
	end,
	source = function()
		return LOC "$$$/Korvane/Error/Source=フォルダかコレクションを一つだけ開いてから実行してください。"
	end,
	tooMany = function()
		return LOC "$$$/Korvane/Error/TooMany=表示中の写真が多すぎます。フォルダを絞って実行してください。"
	end,
	catalogChanged = function()
		return LOC "$$$/Korvane/Error/CatalogChanged=開いているカタログが変わりました。もう一度実行してください。"
	end,
	sourceChanged = function()
		return LOC "$$$/Korvane/Error/SourceChanged=表示中のフォルダ・コレクションが変わりました。もう一度実行してください。"
	end,
	photosChanged = function()
		return LOC "$$$/Korvane/Error/PhotosChanged=表示中の写真が変わりました。もう一度実行してください。"
	end,
	marksChanged = function()
		return LOC "$$$/Korvane/Error/MarksChanged=星・カラーラベルが変わりました。もう一度実行してください。"
	end,
	writeFailed = function()
		return LOC "$$$/Korvane/Error/WriteFailed=カタログに書き込めませんでした。もう一度実行してください。"
	end,
	selectionMismatch = function()
		return LOC "$$$/Korvane/Error/SelectionMismatch=写真の選択結果を確認できませんでした。"
	end,
	marksMismatch = function()
		return LOC "$$$/Korvane/Error/MarksMismatch=星・カラーラベルの変更結果が一致しません。"
	end,
	undoCatalog = function()
		return LOC "$$$/Korvane/Error/UndoCatalog=変更したカタログを開いてから実行してください。"
	end,
	undoMissing = function()
		return LOC "$$$/Korvane/Error/UndoMissing=元に戻す写真がカタログに見つかりません。"
	end,
	undoChanged = function()
		return LOC "$$$/Korvane/Error/UndoChanged=星・カラーラベルが後から変更されています。上書きせずに止めました。"
	end,
	undoMismatch = function()
		return LOC "$$$/Korvane/Error/UndoMismatch=星・カラーラベルを元に戻せたか確認できません。"
	end,
}
local messages = KorvaneCatalog.messages

KorvaneCatalog.maxPhotos = 100000

-- Offered when no photo of the view shows a colour's label; the host's own default label set
-- uses these texts in each language.
local function defaultColorLabels()
	return {
		red = LOC "$$$/Korvane/Label/Red=レッド",
		yellow = LOC "$$$/Korvane/Label/Yellow=イエロー",
		green = LOC "$$$/Korvane/Label/Green=グリーン",
		blue = LOC "$$$/Korvane/Label/Blue=ブルー",
		purple = LOC "$$$/Korvane/Label/Purple=パープル",
	}
end

local function failure(message)
	return { ok = false, error = message }
end

---------------------------------------------------------------------------------------------------
-- Reading

local function sourceIdentity(source)
	local ok, kind = pcall(function()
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
local function readMarks(catalog, photos)
	local raw = catalog:batchGetRawMetadata(photos, { "rating" })
	local formatted = catalog:batchGetFormattedMetadata(photos, { "label" })
	local marks = {}
	for _, photo in ipairs(photos) do
		marks[photo] = markOf(raw[photo] or {}, formatted[photo] or {})
	end
	return marks
end

-- The ids of the selected photos. With nothing selected the host's target photos are the whole
-- filmstrip, so the active photo decides whether anything is selected.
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

-- What the catalogue shows: the view (catalogue, source, photos in a stable order, marks and
-- label texts), or nil and a message.
function KorvaneCatalog.readView(catalog)
	local sources = catalog:getActiveSources()
	if type(sources) ~= "table" or #sources ~= 1 then
		return nil, messages.source()
	end
	local collectionID, collectionName, photos = sourceIdentity(sources[1])
	if not collectionID then
		return nil, messages.source()
	end
	if #photos > KorvaneCatalog.maxPhotos then
		return nil, messages.tooMany()
	end
	local raw = catalog:batchGetRawMetadata(photos, { "uuid", "rating", "path", "colorNameForLabel" })
	local formatted = catalog:batchGetFormattedMetadata(photos, { "fileName", "label" })
	local entries = {}
	local colorLabels = defaultColorLabels()
	local seen = {}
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
		if colorLabels[color] and entry.mark.label ~= "" and not seen[color] then
			colorLabels[color] = entry.mark.label
			seen[color] = true
		end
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

-- The selected ids in view order.
local function selectionInView(catalog, view)
	local selected = selectedIDs(catalog)
	local ids = JSON.array()
	for _, entry in ipairs(view.entries) do
		if selected[entry.id] then
			ids[#ids + 1] = entry.id
		end
	end
	return ids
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
	local ok, status = pcall(function()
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
	local marks = readMarks(catalog, photos)
	for index, change in ipairs(changes) do
		if not sameMark(marks[photos[index]], change[side]) then
			return false
		end
	end
	return true
end

---------------------------------------------------------------------------------------------------
-- The actions

local actions = {}
KorvaneCatalog.actions = actions

function actions.snapshot()
	local catalog = LrApplication.activeCatalog()
	local view, problem = KorvaneCatalog.readView(catalog)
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
			selectedIDs = selectionInView(catalog, view),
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
	local view, problem = KorvaneCatalog.readView(catalog)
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
	-- Built by hand: unpack cannot spread a view of many thousand photos into a call.
	local others = {}
	for index = 2, #toSelect do
		others[#others + 1] = toSelect[index]
	end
	local outcome = withWriteAccess(catalog,
		LOC "$$$/Korvane/Action/Apply=コルヴァーネ：写真の選択と星・カラーラベル", function()
			if not marksAre(catalog, photos, changes, "before") then
				return false
			end
			catalog:setSelectedPhotos(toSelect[1], others)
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

	local after = KorvaneCatalog.readView(catalog)
	local selected = after and selectionInView(catalog, after) or JSON.array()
	local wantedSet = {}
	for _, id in ipairs(wanted) do
		wantedSet[id] = true
	end
	if not sameSet(selected, wantedSet) then
		return failure(messages.selectionMismatch())
	end
	if not marksAre(catalog, photos, changes, "after") then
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
	local marks = readMarks(catalog, photos)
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
		local outcome = withWriteAccess(catalog,
			LOC "$$$/Korvane/Action/Undo=コルヴァーネ：星・カラーラベルを元に戻す", function()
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
	if not marksAre(catalog, photos, changes, "before") then
		return failure(messages.undoMismatch())
	end
	return { ok = true }
end

return KorvaneCatalog
