# Sourced by the tests that run inside cmake/run-under-wine: a work folder, and the programs the
# test starts ended with its Wine on every path; failing with what went wrong, and waiting on a
# condition with a time limit.
#
#   $work                             a folder of the test's own, removed at the end
#   wine_test_pids+=($!)              a program started in the background, ended at the end
#   fail WHAT                         says what went wrong, adds the test's evidence, gives up
#   wait_for SECONDS WHAT COMMAND...  runs COMMAND until it succeeds, or fails after SECONDS
#
# A test may override these to add its own steps; each must succeed:
#   wine_test_before_end   runs first at the end, while Wine still runs (undoing registry changes)
#   wine_test_after_end    runs once Wine has ended, before $work goes (putting files back)
#   wine_test_evidence     runs on failure, after the message (a screenshot, what a client got)

work=$(mktemp -d)
wine_test_pids=()

wine_test_before_end() { :; }
wine_test_after_end() { :; }
wine_test_evidence() { :; }

# Ending this Wine ends every Windows program of the test; what the test started is waited for, so
# nothing of it outlives the run.
wine_test_end() {
  local pid
  wine_test_before_end
  for pid in "${wine_test_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k >/dev/null 2>&1 || true
  for pid in "${wine_test_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  wine_test_after_end
  rm -rf "$work"
}
trap wine_test_end EXIT

fail() {
  echo "FAILED: $*" >&2
  wine_test_evidence
  exit 1
}

wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || fail "timed out after ${seconds}s waiting for $what"
    sleep 0.1
  done
}
