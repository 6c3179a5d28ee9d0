--[[
One request, one answer. The application writes "request.json" into a fresh token folder of the
exchange folder beside this plug-in and opens our URL with the token; we answer with
"result.json" in the same folder. The application reads the first "result.json" it sees, so the
answer is written under another name and moved into place.
]]

local LrFileUtils = import "LrFileUtils"
local LrPathUtils = import "LrPathUtils"
local LrTasks = import "LrTasks"

local JSON = require "KorvaneJSON"
local KorvaneCatalog = require "KorvaneCatalog"
local Texts = require "KorvaneTexts"

local KorvaneBridge = {}

KorvaneBridge.protocolVersion = 2
KorvaneBridge.exchangeFolderName = ".korvane-lightroom-v2"
KorvaneBridge.maxFileBytes = 33554432

local urlPrefix = "lightroom://local.korvane.bridge.file/v2?token="

-- The token names a folder, so only the exact form the application makes is accepted: anything
-- else could step out of the exchange folder. The host sometimes hands the address over with a
-- double quote as its first and last character, so surrounding quotes and blanks go first.
function KorvaneBridge.tokenFromURL(url)
	if type(url) ~= "string" then
		return nil
	end
	url = url:gsub('^[%s"]+', ""):gsub('[%s"]+$', "")
	if url:sub(1, #urlPrefix):lower() ~= urlPrefix then
		return nil
	end
	local token = url:sub(#urlPrefix + 1)
	if #token ~= 64 or not token:match("^[0-9a-f]+$") then
		return nil
	end
	return token
end

-- A path whose resolved form differs from the form it should have is, or passes through, a link.
-- Only a best effort: the host documents resolveAllAliases for aliases and shortcuts, not for
-- symbolic links. The application's own checks of the exchange folder and of the answer file are
-- the real guard.
local function isPlain(path, expectedResolved)
	return LrFileUtils.resolveAllAliases(path) == expectedResolved
end

-- The token folder, or nil when it is missing or not where it should be.
function KorvaneBridge.tokenFolder(token)
	local parent = LrPathUtils.parent(_PLUGIN.path)
	if not parent then
		return nil
	end
	local resolvedParent = LrFileUtils.resolveAllAliases(parent)
	local exchange = LrPathUtils.child(parent, KorvaneBridge.exchangeFolderName)
	local resolvedExchange = LrPathUtils.child(resolvedParent, KorvaneBridge.exchangeFolderName)
	if LrFileUtils.exists(exchange) ~= "directory" or not isPlain(exchange, resolvedExchange) then
		return nil
	end
	local folder = LrPathUtils.child(resolvedExchange, token)
	if LrFileUtils.exists(folder) ~= "directory" or not isPlain(folder, folder) then
		return nil
	end
	return folder
end

local function readBounded(path)
	if LrFileUtils.exists(path) ~= "file" or not isPlain(path, path) then
		return nil
	end
	local attributes = LrFileUtils.fileAttributes(path)
	if not attributes or not attributes.fileSize or attributes.fileSize < 1
		or attributes.fileSize > KorvaneBridge.maxFileBytes then
		return nil
	end
	-- Read through the host, which copes with any characters in the path (the exchange folder is
	-- the user's, so a Japanese folder name is likely). The size is checked again on what was
	-- read, since the file may have grown meanwhile.
	local ok, text = LrTasks.pcall(LrFileUtils.readFile, path)
	if not ok or type(text) ~= "string" or #text > KorvaneBridge.maxFileBytes then
		return nil
	end
	return text
end

-- What the token folder asks for: "none" when there is nothing to answer, "expired" when its time
-- has passed, "invalid" when it cannot be read as a request, or "request" and the request.
function KorvaneBridge.readPendingRequest(folder)
	local text = readBounded(LrPathUtils.child(folder, "request.json"))
	if not text then
		return "none"
	end
	local pending = JSON.decode(text)
	if not JSON.isObject(pending) or type(pending.expiresAt) ~= "number" then
		return "invalid"
	end
	if os.time() > pending.expiresAt then
		return "expired"
	end
	return "request", pending.request
end

-- Moves the finished answer into place; a failure is silent, since by then the application has
-- usually given up and removed the folder. The host has no call that writes a file, so the answer
-- is written with io.open and moved with os.rename, whose rename(2) puts it in place in one step
-- (LrFileUtils.move promises no such thing); both take the path's UTF-8 bytes as they are, which
-- is what the file system of the Mac expects.
function KorvaneBridge.writeAnswer(folder, answer)
	answer.protocolVersion = KorvaneBridge.protocolVersion
	local text = JSON.encode(answer)
	if not text then
		text = JSON.encode({
			protocolVersion = KorvaneBridge.protocolVersion,
			ok = false,
			error = Texts.messages.internal(),
		})
	end
	local final = LrPathUtils.child(folder, "result.json")
	local partial = LrPathUtils.child(folder, "result.json.partial")
	if LrFileUtils.exists(final) or LrFileUtils.exists(partial) then
		return false
	end
	local file = io.open(partial, "wb")
	if not file then
		return false
	end
	local written = file:write(text)
	local closed = file:close()
	if not written or not closed then
		os.remove(partial)
		return false
	end
	if not os.rename(partial, final) then
		os.remove(partial)
		return false
	end
	return true
end

local function failure(message)
	return { ok = false, error = message }
end

function KorvaneBridge.answer(request)
	if not JSON.isObject(request) then
		return failure(Texts.messages.badRequest())
	end
	if request.protocolVersion ~= KorvaneBridge.protocolVersion then
		return failure(Texts.messages.protocol())
	end
	local handler = KorvaneCatalog.actions[request.action]
	if type(request.action) ~= "string" or not handler then
		return failure(Texts.messages.badRequest())
	end
	local ok, answer = LrTasks.pcall(handler, request)
	if not ok or type(answer) ~= "table" then
		return failure(Texts.messages.internal())
	end
	return answer
end

-- The whole of one exchange. Returns true when an answer was put in place.
function KorvaneBridge.handleURL(url)
	local token = KorvaneBridge.tokenFromURL(url)
	if not token then
		return false
	end
	local folder = KorvaneBridge.tokenFolder(token)
	if not folder then
		return false
	end
	local status, request = KorvaneBridge.readPendingRequest(folder)
	if status == "none" or status == "expired" then
		return false
	end
	return KorvaneBridge.writeAnswer(folder, KorvaneBridge.answer(request))
end

return KorvaneBridge
