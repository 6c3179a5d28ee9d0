--[[
The manifest. The application asks the host to open
"lightroom://local.korvane.bridge.file/v2?token=..." and the host hands that address to the URL
handler below.
]]

return {
	LrSdkVersion = 6.0,
	LrSdkMinimumVersion = 6.0,
	LrToolkitIdentifier = "local.korvane.bridge.file",
	LrPluginName = LOC "$$$/Korvane/PluginName=Korvane link",
	URLHandler = "KorvaneURLHandler.lua",
	VERSION = { major = 2, minor = 0, revision = 0, build = 1 },
}
