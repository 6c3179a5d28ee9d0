-- lua5.1 PluginActionsTest.lua <plug-in folder> <support folder>
package.path = arg[1] .. "/?.lua;" .. arg[2] .. "/?.lua;" .. (arg[0]:match("^(.*)/[^/]*$") or ".")
	.. "/?.lua;" .. package.path
local T = require "LuaTest"
local H = require "PluginHarness"
local Fixtures = require "PluginFixtures"
local pluginSource = arg[1]
local mark = Fixtures.mark

local messages = {
	badRequest = "依頼の内容を読み取れません。コルヴァーネとプラグインを最新版にしてください。",
	source = "フォルダかコレクションを一つだけ開いてから実行してください。",
	tooMany = "表示中の写真が多すぎます。フォルダを絞って実行してください。",
	catalogChanged = "開いているカタログが変わりました。もう一度実行してください。",
	sourceChanged = "表示中のフォルダ・コレクションが変わりました。もう一度実行してください。",
	photosChanged = "表示中の写真が変わりました。もう一度実行してください。",
	marksChanged = "星・カラーラベルが変わりました。もう一度実行してください。",
	writeFailed = "カタログに書き込めませんでした。もう一度実行してください。",
	selectionMismatch = "写真の選択結果を確認できませんでした。",
	marksMismatch = "星・カラーラベルの変更結果が一致しません。",
	undoCatalog = "変更したカタログを開いてから実行してください。",
	undoMissing = "元に戻す写真がカタログに見つかりません。",
	undoChanged = "星・カラーラベルが後から変更されています。上書きせずに止めました。",
	undoMismatch = "星・カラーラベルを元に戻せたか確認できません。",
}

-- Runs body(context, state) on a fresh copy of the fixture catalogue; prepare may change it first.
local function withCatalogue(prepare, body)
	local state = Fixtures.state()
	if prepare then
		prepare(state)
	end
	local context = H.setUp({ pluginSource = pluginSource, state = state })
	local ok, problem = pcall(body, context, state)
	H.tearDown(context)
	if not ok then
		error(problem, 0)
	end
end

local function snapshotOf(context)
	local answer, text = H.send(context, { protocolVersion = 2, action = "snapshot" }, { seed = 200 })
	assert(answer and answer.ok, "the snapshot works")
	return answer, text
end

local function change(id, before, after)
	return { id = id, before = before, after = after }
end

local function applyRequest(context, expected, selected, changes)
	local JSON = context.JSON
	return { protocolVersion = 2, action = "apply", expected = expected,
		selectedIDs = JSON.array(selected), changes = JSON.array(changes) }
end

local function undoRequest(context, changes, catalogPath)
	return { protocolVersion = 2, action = "undo",
		catalogPath = catalogPath or "/Users/me/Pictures/Wedding.lrcat",
		changes = context.JSON.array(changes) }
end

---------------------------------------------------------------------------------------------------
-- snapshot

T.test("a snapshot lists the open folder in a stable order with marks and labels", function()
	withCatalogue(function(state)
		state.selection = { "C-3", "A-1" }
	end, function(context)
		local answer = snapshotOf(context)
		local s = answer.snapshot
		T.equal({ s.documentID, s.documentName, s.collectionID, s.collectionName, s.version },
			{ "/Users/me/Pictures/Wedding.lrcat", "Wedding", "folder:/Shoot", "Shoot", "13.1" })
		local ids, positions = {}, {}
		for i, variant in ipairs(s.variants) do
			ids[i], positions[i] = variant.id, variant.position
			T.equal(variant.visible, true)
		end
		T.equal(ids, { "A-1", "B-2", "C-3" })
		T.equal(positions, { 1, 2, 3 })
		T.equal(s.variants[1].imagePath, "/Shoot/IMG_0001.CR3")
		T.equal(s.selectedIDs, { "A-1", "C-3" }, "selection in view order")
		T.equal(answer.marks[1], { id = "A-1", rating = 3, label = "Red" })
		T.equal(answer.marks[2], { id = "B-2", rating = 0, label = "" })
		T.equal(answer.colorLabels, Fixtures.labelSet(), "the catalogue's own label names")
	end)
end)

T.test("a snapshot names each colour as the catalogue's label set does, whichever way it maps", function()
	local defaults = { red = "レッド", yellow = "イエロー", green = "グリーン", blue = "ブルー",
		purple = "パープル" }
	local cases = {
		{ "label to colour", nil, Fixtures.labelSet() },
		{ "colour to label", "colorToLabel", Fixtures.labelSet() },
		-- Without the map, the text a photo of the colour carries, else the host's default set.
		{ "no map", "fails", { red = "Red", yellow = defaults.yellow, green = defaults.green,
			blue = defaults.blue, purple = defaults.purple } },
	}
	for _, case in ipairs(cases) do
		withCatalogue(function(state)
			state.labelMap = case[2]
		end, function(context)
			T.equal(snapshotOf(context).colorLabels, case[3], case[1])
		end)
	end
end)

T.test("a snapshot of a collection, and of an empty folder", function()
	withCatalogue(function(state)
		state.source = { kind = "collection", id = 12345678901234, name = "Picks", photos = { "Z-9" } }
	end, function(context)
		local s = snapshotOf(context).snapshot
		T.equal({ s.collectionID, s.collectionName, #s.variants },
			{ "collection:12345678901234", "Picks", 1 })
	end)
	withCatalogue(function(state)
		state.source.photos = {}
	end, function(context)
		local _, text = snapshotOf(context)
		T.truthy(text:find('"variants":[]', 1, true) and text:find('"marks":[]', 1, true)
			and text:find('"selectedIDs":[]', 1, true), "empty lists stay arrays: " .. text)
	end)
end)

T.test("a snapshot is refused unless exactly one folder or collection is shown", function()
	local cases = {
		{ function(state) state.sourceCount = 2 end, messages.source },
		{ function(state) state.sourceCount = 0 end, messages.source },
		{ function(state) state.source.kind = "published" end, messages.source },
		{ function() require("KorvaneView").maxPhotos = 2 end, messages.tooMany },
	}
	for index, case in ipairs(cases) do
		withCatalogue(nil, function(context, state)
			case[1](state)
			local answer = H.send(context, { protocolVersion = 2, action = "snapshot" })
			T.equal({ answer.ok, answer.error }, { false, case[2] }, "case " .. index)
		end)
	end
end)

---------------------------------------------------------------------------------------------------
-- apply

T.test("apply selects the photos, writes the marks in one gate and answers what it read back", function()
	withCatalogue(nil, function(context, state)
		local expected = snapshotOf(context).snapshot
		local answer = H.send(context, applyRequest(context, expected, { "C-3", "B-2" }, {
			change("B-2", mark(0, ""), mark(5, "Keep")),
			change("A-1", mark(3, "Red"), mark(3, "")),
		}))
		T.equal(answer.ok, true, T.describe(answer))
		T.equal(answer.selectedIDs, { "B-2", "C-3" }, "the selection read back, in view order")
		T.equal(state.selection, { "C-3", "B-2" })
		local b2, a1 = Fixtures.record(state, "B-2"), Fixtures.record(state, "A-1")
		T.equal({ b2.rating, b2.label, b2.colorName }, { 5, "Keep", "green" })
		T.equal({ a1.rating, a1.label, a1.colorName }, { 3, "", "none" })
		T.equal(#H.Mock.gateNames, 1, "one gate")
		T.equal(H.Mock.selectionsInGate, { false }, "selected once, after the gate")
	end)
end)

T.test("every action runs with catalogue calls that yield, as they do in the host", function()
	withCatalogue(nil, function(context, state)
		local expected = snapshotOf(context).snapshot
		T.truthy(H.Mock.tasks.waits > 0, "the snapshot's reads yielded")
		local changes = { change("B-2", mark(0, ""), mark(2, "Retouch")) }
		local answer = H.send(context, applyRequest(context, expected, { "B-2" }, changes))
		T.equal({ answer.ok, answer.error }, { true, nil }, "apply")
		answer = H.send(context, undoRequest(context, changes))
		T.equal({ answer.ok, answer.error }, { true, nil }, "undo")
		T.equal(Fixtures.record(state, "B-2").label, "")
	end)
end)

T.test("apply selects more photos than Lua can pass as arguments", function()
	-- Lua 5.1 refuses to spread more than about 8,000 values into a call.
	local count = 9000
	withCatalogue(function(state)
		state.photos, state.source.photos = {}, {}
		for i = 1, count do
			local uuid = string.format("P-%05d", i)
			state.photos[i] = { uuid = uuid, fileName = uuid .. ".CR3", rating = 0, label = "" }
			state.source.photos[i] = uuid
		end
	end, function(context, state)
		local expected = snapshotOf(context).snapshot
		local wanted = {}
		for i, variant in ipairs(expected.variants) do
			wanted[i] = variant.id
		end
		local answer = H.send(context, applyRequest(context, expected, wanted, {}))
		T.equal({ answer.ok, answer.error, answer.selectedIDs and #answer.selectedIDs },
			{ true, nil, count })
		T.equal(#state.selection, count)
	end)
end)

T.test("apply with no changes only selects", function()
	withCatalogue(nil, function(context, state)
		local expected = snapshotOf(context).snapshot
		local answer = H.send(context, applyRequest(context, expected, { "A-1" }, {}))
		T.equal({ answer.ok, answer.selectedIDs }, { true, { "A-1" } })
		T.equal(H.Mock.writes, 0)
	end)
end)

T.test("apply refuses, and changes nothing, when the catalogue is not as planned", function()
	local good = function() return change("B-2", mark(0, ""), mark(2, "Blue")) end
	local cases = {
		{ "another catalogue", function(state) state.path = "/Other.lrcat" end, nil,
			messages.catalogChanged },
		{ "another folder", function(state) state.source.path = "/Elsewhere" end, nil,
			messages.sourceChanged },
		{ "a photo more", function(state) table.insert(state.source.photos, "Z-9") end, nil,
			messages.photosChanged },
		{ "a photo renamed", function(state) Fixtures.record(state, "C-3").fileName = "X.CR3" end,
			nil, messages.photosChanged },
		{ "a rating changed by hand", function(state) Fixtures.record(state, "B-2").rating = 1 end,
			nil, messages.marksChanged },
		{ "a label changed while waiting for the gate", function(state)
			state.beforeWrite = function(s) Fixtures.record(s, "B-2").label = "Red" end
		end, nil, messages.marksChanged },
		{ "an unknown photo to select", nil, function(request) request.selectedIDs[1] = "Q" end,
			messages.photosChanged },
		{ "an unknown photo to mark", nil, function(request) request.changes[1].id = "Z-9" end,
			messages.photosChanged },
		{ "nothing to select", nil, function(request) table.remove(request.selectedIDs) end,
			messages.badRequest },
		{ "a rating of 6", nil, function(request) request.changes[1].after.rating = 6 end,
			messages.badRequest },
		{ "a fractional rating", nil, function(request) request.changes[1].after.rating = 2.5 end,
			messages.badRequest },
		{ "no expected view", nil, function(request) request.expected = nil end, messages.badRequest },
		{ "the gate times out", function(state) state.writeGate = "aborted" end, nil,
			messages.writeFailed },
		{ "the gate fails", function(state) state.writeGate = "error" end, nil, messages.writeFailed },
	}
	for _, case in ipairs(cases) do
		withCatalogue(function(state) state.selection = { "A-1" } end, function(context, state)
			local expected = snapshotOf(context).snapshot
			local before = Fixtures.state()
			if case[2] then
				case[2](state)
			end
			local request = applyRequest(context, expected, { "B-2" }, { good() })
			if case[3] then
				case[3](request)
			end
			local answer = H.send(context, request)
			T.equal({ answer.ok, answer.error }, { false, case[4] }, case[1])
			T.equal(H.Mock.writes, 0, case[1] .. ": nothing written")
			T.equal(state.selection, { "A-1" }, case[1] .. ": selection kept")
			T.equal(Fixtures.record(state, "A-1"), Fixtures.record(before, "A-1"), case[1])
		end)
	end
end)

T.test("apply answers failure when the read-back differs from what it wrote", function()
	local cases = {
		{ function(state) state.ignoreWrites = { ["B-2"] = true } end, messages.marksMismatch },
		{ function(state) state.selectionDrops = 1 end, messages.selectionMismatch },
		{ function(state) state.selectionLag = 2.5 end, messages.selectionMismatch },
	}
	for _, case in ipairs(cases) do
		withCatalogue(nil, function(context, state)
			local expected = snapshotOf(context).snapshot
			case[1](state)
			local answer = H.send(context, applyRequest(context, expected, { "A-1", "B-2" },
				{ change("B-2", mark(0, ""), mark(4, "")) }))
			T.equal({ answer.ok, answer.error }, { false, case[2] })
		end)
	end
end)

T.test("apply waits a little for the selection to show", function()
	withCatalogue(nil, function(context, state)
		local expected = snapshotOf(context).snapshot
		state.selectionLag = 0.45
		local answer = H.send(context, applyRequest(context, expected, { "A-1", "C-3" }, {}))
		T.equal({ answer.ok, answer.selectedIDs }, { true, { "A-1", "C-3" } })
		T.truthy(H.Mock.tasks.clock < 1, "no longer than needed: " .. H.Mock.tasks.clock)
	end)
	withCatalogue(nil, function(context, state)
		local expected = snapshotOf(context).snapshot
		state.selectionLag = 60
		local answer = H.send(context, applyRequest(context, expected, { "A-1" }, {}))
		T.equal(answer.error, messages.selectionMismatch)
		T.truthy(H.Mock.tasks.clock <= 2.05, "the wait is bounded: " .. H.Mock.tasks.clock)
	end)
end)

T.test("apply checks each label's colour, which the text alone cannot show", function()
	-- Without the catalogue's map the snapshot offers the default name for purple, which this
	-- label set does not know: written, it reads back as the same text on a custom label.
	withCatalogue(function(state)
		state.labelMap = "fails"
	end, function(context, state)
		local answer = snapshotOf(context)
		T.equal(answer.colorLabels.purple, "パープル")
		answer = H.send(context, applyRequest(context, answer.snapshot, { "B-2" },
			{ change("B-2", mark(0, ""), mark(0, "パープル")) }))
		T.equal({ answer.ok, answer.error }, { false, messages.marksMismatch })
		T.equal(Fixtures.record(state, "B-2").label, "パープル", "the text was written")
	end)
	withCatalogue(nil, function(context, state)
		local answer = snapshotOf(context)
		answer = H.send(context, applyRequest(context, answer.snapshot, { "B-2" },
			{ change("B-2", mark(0, ""), mark(0, answer.colorLabels.purple)) }))
		T.equal({ answer.ok, Fixtures.record(state, "B-2").colorName }, { true, "purple" })
	end)
end)

---------------------------------------------------------------------------------------------------
-- undo

T.test("undo restores what a run set, anywhere in the catalogue, and skips what is restored", function()
	withCatalogue(function(state)
		Fixtures.record(state, "B-2").rating = 5
		Fixtures.record(state, "Z-9").label = "Purple"
	end, function(context, state)
		local answer = H.send(context, undoRequest(context, {
			change("B-2", mark(0, ""), mark(5, "")),
			change("Z-9", mark(1, ""), mark(1, "Purple")),
			change("C-3", mark(0, ""), mark(2, "")),
		}))
		T.equal(answer.ok, true, T.describe(answer))
		T.equal(Fixtures.record(state, "B-2").rating, 0)
		T.equal(Fixtures.record(state, "Z-9").label, "")
		T.equal(H.Mock.writes, 4, "two photos, rating and label each")
	end)
end)

T.test("undo with everything already restored writes nothing", function()
	withCatalogue(nil, function(context)
		local answer = H.send(context, undoRequest(context, { change("B-2", mark(0, ""), mark(5, "")) }))
		T.equal(answer.ok, true)
		T.equal(#H.Mock.gateNames, 0)
	end)
end)

T.test("undo refuses, and changes nothing, when it cannot restore safely", function()
	local cases = {
		{ "another catalogue", nil, "/Other.lrcat", messages.undoCatalog },
		{ "a photo gone", function(state) table.remove(state.photos, 3) end, nil, messages.undoMissing },
		{ "a third rating", function(state) Fixtures.record(state, "B-2").rating = 2 end, nil,
			messages.undoChanged },
		{ "a third label while waiting for the gate", function(state)
			state.beforeWrite = function(s) Fixtures.record(s, "B-2").label = "Blue" end
		end, nil, messages.undoChanged },
		{ "the gate times out", function(state) state.writeGate = "aborted" end, nil,
			messages.writeFailed },
		{ "the write is lost", function(state) state.ignoreWrites = { ["B-2"] = true } end, nil,
			messages.undoMismatch },
	}
	for _, case in ipairs(cases) do
		withCatalogue(function(state)
			Fixtures.record(state, "B-2").rating = 5
			if case[2] then
				case[2](state)
			end
		end, function(context, state)
			local answer = H.send(context,
				undoRequest(context, { change("B-2", mark(0, ""), mark(5, "")) }, case[3]))
			T.equal({ answer.ok, answer.error }, { false, case[4] }, case[1])
			T.equal(H.Mock.writes, 0, case[1] .. ": nothing written")
		end)
	end
end)

T.run()
