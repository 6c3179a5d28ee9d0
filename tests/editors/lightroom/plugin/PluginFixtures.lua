-- The catalogue most plug-in tests start from: a folder of three photos, one of them labelled,
-- under a label set of the user's own that differs from the default one in every language.
local Fixtures = {}

function Fixtures.labelSet()
	return { red = "Red", yellow = "Second look", green = "Keep", blue = "Retouch",
		purple = "納品" }
end

function Fixtures.state()
	return {
		path = "/Users/me/Pictures/Wedding.lrcat",
		version = "13.1",
		colorLabels = Fixtures.labelSet(),
		photos = {
			{ uuid = "C-3", fileName = "IMG_0003.CR3", path = "/Shoot/IMG_0003.CR3", rating = 0,
				label = "" },
			{ uuid = "A-1", fileName = "IMG_0001.CR3", path = "/Shoot/IMG_0001.CR3", rating = 3,
				label = "Red", colorName = "red" },
			{ uuid = "B-2", fileName = "IMG_0002.CR3", path = "/Shoot/IMG_0002.CR3", rating = 0,
				label = "" },
			{ uuid = "Z-9", fileName = "OTHER.CR3", path = "/Other/OTHER.CR3", rating = 1,
				label = "" },
		},
		source = { kind = "folder", path = "/Shoot", name = "Shoot", photos = { "C-3", "A-1", "B-2" } },
		selection = {},
	}
end

function Fixtures.mark(rating, label)
	return { rating = rating, label = label }
end

function Fixtures.record(state, uuid)
	for _, photo in ipairs(state.photos) do
		if photo.uuid == uuid then
			return photo
		end
	end
end

return Fixtures
