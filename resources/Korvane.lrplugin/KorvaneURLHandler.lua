--[[
The host calls URLHandler on its own task; catalogue access needs an asynchronous task of the
plug-in, so the work starts on one.
]]

local LrTasks = import "LrTasks"

local KorvaneBridge = require "KorvaneBridge"

return {
	URLHandler = function(url)
		LrTasks.startAsyncTask(function()
			KorvaneBridge.handleURL(url)
		end)
	end,
}
