-- wrk script for bench/server_load.sh: the edits people make through the client, spread at
-- random over a seeded account. Of every four requests, two rename and re-date a task (PUT),
-- one completes or reopens a task (reopening also reopens its sub-action and action), and one
-- creates a task in a sub-action.
--
--   wrk -s bench/server_writes.lua -H "Authorization: Bearer TOKEN" URL -- IDS_FILE
--
-- IDS_FILE holds one "task ID" or "sub_action ID" per line.

local threadCount = 0

function setup(thread)
   thread:set("threadIndex", threadCount)
   threadCount = threadCount + 1
end

local tasks, subActions = {}, {}
local sent = 0

function init(args)
   for line in io.lines(args[1]) do
      local kind, id = line:match("^(%S+) (%d+)$")
      if kind == "task" then
         tasks[#tasks + 1] = id
      elseif kind == "sub_action" then
         subActions[#subActions + 1] = id
      end
   end
   assert(#tasks > 0 and #subActions > 0, "no ids in " .. args[1])
   math.randomseed(os.time() * 31 + threadIndex)
   wrk.headers["Content-Type"] = "application/json"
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
      local change = math.random(2) == 1 and "complete" or "uncomplete"
      return wrk.format("POST", "/api/tasks/" .. pick(tasks) .. "/" .. change, nil, "{}")
   elseif kind == 3 then
      local body = string.format('{"name":"Nouvelle tâche %d","due_date":"%s"}', sent, dateFromToday(math.random(0, 30)))
      return wrk.format("POST", "/api/sub-actions/" .. pick(subActions) .. "/tasks", nil, body)
   end
   local body = string.format('{"name":"Tâche revue %d","due_date":"%s"}', sent, dateFromToday(math.random(-30, 60)))
   return wrk.format("PUT", "/api/tasks/" .. pick(tasks), nil, body)
end
