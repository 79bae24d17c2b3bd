-- wrk script for bench/server_load.sh: the edits people make through the client, spread at
-- random over the items of one or more seeded accounts, each request sent with the token of
-- the account that owns its item. Of every four requests, two rename and re-date a task (PUT),
-- one completes or reopens a task (reopening also reopens its sub-action and action), and one
-- creates a task in a sub-action.
--
--   wrk -s bench/server_writes.lua URL -- IDS_FILE
--
-- IDS_FILE holds one "TOKEN task ID" or "TOKEN sub_action ID" per line.

local threadCount = 0

function setup(thread)
   thread:set("threadIndex", threadCount)
   threadCount = threadCount + 1
end

local tasks, subActions = {}, {}
local sent = 0

function init(args)
   for line in io.lines(args[1]) do
      local token, kind, id = line:match("^(%x+) (%S+) (%d+)$")
      -- wrk.format takes these instead of wrk.headers, so they carry everything but Host; the
      -- codings are those the desktop client's HTTP stack (Debian's Qt 6) accepts.
      local item = { id = id, headers = { Authorization = "Bearer " .. token, ["Content-Type"] = "application/json",
                                          ["Accept-Encoding"] = "zstd, br, gzip, deflate" } }
      if kind == "task" then
         tasks[#tasks + 1] = item
      elseif kind == "sub_action" then
         subActions[#subActions + 1] = item
      end
   end
   assert(#tasks > 0 and #subActions > 0, "no ids in " .. args[1])
   math.randomseed(os.time() * 31 + threadIndex)
end

local function dateFromToday(days)
   return os.date("%Y-%m-%d", os.time() + days * 86400)
end

local function pick(list)
   return list[math.random(#list)]
end

function request()
   sent = sent + 1
   local kind = sent % 4
   if kind == 1 then
      local task = pick(tasks)
      local change = math.random(2) == 1 and "complete" or "uncomplete"
      return wrk.format("POST", "/api/tasks/" .. task.id .. "/" .. change, task.headers, "{}")
   elseif kind == 3 then
      local subAction = pick(subActions)
      local body = string.format('{"name":"Nouvelle tâche %d","due_date":"%s"}', sent, dateFromToday(math.random(0, 30)))
      return wrk.format("POST", "/api/sub-actions/" .. subAction.id .. "/tasks", subAction.headers, body)
   end
   local task = pick(tasks)
   local body = string.format('{"name":"Tâche revue %d","due_date":"%s"}', sent, dateFromToday(math.random(-30, 60)))
   return wrk.format("PUT", "/api/tasks/" .. task.id, task.headers, body)
end
