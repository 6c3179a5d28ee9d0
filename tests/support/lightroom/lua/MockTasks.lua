--[[
The host's cooperative tasks. Every task body runs as a coroutine, and the calls that wait in the
host (catalogue reads, the write gate with a timeout, sleeping) yield. A yield inside Lua's own
pcall then fails here as it does in the host ("attempt to yield across metamethod/C-call
boundary"), and a waiting call outside any task is an error.
]]

local Tasks = {}

-- Seconds the tasks have slept, which is the only time that passes in the mock; and how often a
-- call has waited.
Tasks.clock = 0
Tasks.waits = 0

function Tasks.reset()
	Tasks.clock = 0
	Tasks.waits = 0
end

-- Where the host would let other tasks run.
function Tasks.wait()
	if not coroutine.running() then
		error("this call waits, so it must run inside a task", 3)
	end
	Tasks.waits = Tasks.waits + 1
	coroutine.yield()
end

local function pack(...)
	return { n = select("#", ...), ... }
end

local LrTasks = {}
Tasks.LrTasks = LrTasks

-- Runs the task to its end before returning, so that a test sees the whole exchange when the
-- handler returns; a yield is resumed at once, since nothing else runs meanwhile. A task that
-- fails fails the caller, so that no fault of the plug-in goes unseen.
function LrTasks.startAsyncTask(work)
	local task = coroutine.create(work)
	repeat
		local ok, problem = coroutine.resume(task)
		if not ok then
			error(problem, 0)
		end
	until coroutine.status(task) == "dead"
end

-- The protected call that lets the protected function wait: it runs as a coroutine of its own,
-- whose yields are passed on to the task and whose resumptions are passed back.
function LrTasks.pcall(work, ...)
	local inner = coroutine.create(work)
	local results = pack(coroutine.resume(inner, ...))
	while results[1] and coroutine.status(inner) == "suspended" do
		results = pack(coroutine.resume(inner, coroutine.yield(unpack(results, 2, results.n))))
	end
	return unpack(results, 1, results.n)
end

function LrTasks.sleep(seconds)
	assert(type(seconds) == "number" and seconds >= 0, "sleep needs a number of seconds")
	Tasks.clock = Tasks.clock + seconds
	Tasks.wait()
end

return Tasks
