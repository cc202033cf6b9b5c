# A headless run killed with SIGTERM by another process says who sent it, then dies of the signal:
#   cmake -DTOVARO=<exe> -DWORK=<dir> -P signal_report.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# The shell waits for the run's first line (it is up), sends SIGTERM and reports the exit status.
set(script [=[
"$1" --headless --data-dir "$2/data" --seconds 600 > "$2/out" 2> "$2/err" &
game=$!
i=0
while ! grep -q "tovaro: headless" "$2/out" "$2/err" 2>/dev/null; do
    i=$((i + 1)); [ $i -gt 6000 ] && break; sleep 0.01
done
kill -TERM $game
wait $game
echo "status $?"
]=])
execute_process(COMMAND sh -c "${script}" signal_report "${TOVARO}" "${WORK}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ "${WORK}/err" game_err)
file(READ "${WORK}/out" game_out)
set(all "${out}${err}\n--- the game's output:\n${game_out}${game_err}")
if(NOT out MATCHES "status 143")
    message(FATAL_ERROR "the run did not die of SIGTERM (128 + 15)\n${all}")
endif()
if(NOT game_err MATCHES "tovaro: SIGTERM from pid [0-9]+ \\(uid [0-9]+\\): [^\n]*sh")
    message(FATAL_ERROR "the run did not name the sender\n${all}")
endif()
message(STATUS "${all}")
