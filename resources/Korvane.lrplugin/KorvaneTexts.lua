--[[
Every text the plug-in shows. The host takes only low ASCII in the code, so the defaults here are
English; it looks each key up in the dictionary of its interface language (TranslatedStrings_ja.txt
for Japanese) and shows the default where it has none.
]]

local KorvaneTexts = {}

-- Functions, so that each text is looked up in the host's language when it is shown.
KorvaneTexts.messages = {
	badRequest = function()
		return LOC "$$$/Korvane/Error/BadRequest=The request cannot be read. Update Korvane and the plug-in to the latest version."
	end,
	protocol = function()
		return LOC "$$$/Korvane/Error/Protocol=This kind of request is not supported. Update Korvane and the plug-in to the latest version."
	end,
	internal = function()
		return LOC "$$$/Korvane/Error/Internal=The plug-in ran into a problem. Please try again."
	end,
	source = function()
		return LOC "$$$/Korvane/Error/Source=Open exactly one folder or collection, then try again."
	end,
	tooMany = function()
		return LOC "$$$/Korvane/Error/TooMany=Too many photos are shown. Narrow down the folder and try again."
	end,
	catalogChanged = function()
		return LOC "$$$/Korvane/Error/CatalogChanged=The open catalog has changed. Please try again."
	end,
	sourceChanged = function()
		return LOC "$$$/Korvane/Error/SourceChanged=The folder or collection shown has changed. Please try again."
	end,
	photosChanged = function()
		return LOC "$$$/Korvane/Error/PhotosChanged=The photos shown have changed. Please try again."
	end,
	marksChanged = function()
		return LOC "$$$/Korvane/Error/MarksChanged=Star ratings or color labels have changed. Please try again."
	end,
	writeFailed = function()
		return LOC "$$$/Korvane/Error/WriteFailed=The catalog could not be written. Please try again."
	end,
	selectionMismatch = function()
		return LOC "$$$/Korvane/Error/SelectionMismatch=The selected photos could not be confirmed."
	end,
	marksMismatch = function()
		return LOC "$$$/Korvane/Error/MarksMismatch=The star ratings and color labels do not match the changes."
	end,
	undoCatalog = function()
		return LOC "$$$/Korvane/Error/UndoCatalog=Open the catalog that was changed, then try again."
	end,
	undoMissing = function()
		return LOC "$$$/Korvane/Error/UndoMissing=A photo to restore is not in the catalog."
	end,
	undoChanged = function()
		return LOC "$$$/Korvane/Error/UndoChanged=Star ratings or color labels were changed afterwards. Stopped without overwriting them."
	end,
	undoMismatch = function()
		return LOC "$$$/Korvane/Error/UndoMismatch=It could not be confirmed that the star ratings and color labels were restored."
	end,
}

-- The names of the two changes in the host's undo menu.
function KorvaneTexts.applyActionName()
	return LOC "$$$/Korvane/Action/Apply=Korvane: set star ratings and color labels"
end

function KorvaneTexts.undoActionName()
	return LOC "$$$/Korvane/Action/Undo=Korvane: restore star ratings and color labels"
end

-- The host's default label set, which uses these texts in each language; offered only for a
-- colour the catalogue names no label for.
function KorvaneTexts.defaultColorLabels()
	return {
		red = LOC "$$$/Korvane/Label/Red=Red",
		yellow = LOC "$$$/Korvane/Label/Yellow=Yellow",
		green = LOC "$$$/Korvane/Label/Green=Green",
		blue = LOC "$$$/Korvane/Label/Blue=Blue",
		purple = LOC "$$$/Korvane/Label/Purple=Purple",
	}
end

return KorvaneTexts
