# Without a display the backend says so and the program ends with status 1.
out=$(DISPLAY=:nonexistent "$E2E_BUILD/tests/e2e/demo/backend_demo" 2>&1)
expect "exit status" "$?" 1
case $out in
*"cannot open the X display"*) echo "ok   message: $out" ;;
*) fail "unclear message: $out" ;;
esac
program=$E2E_BUILD/app/kestravo.exe
[ -x "$program" ] || skip "the program is not built yet: only the demo checked"
out=$(env -u DISPLAY "$program" 2>&1)
expect "program exit status" "$?" 1
case $out in
*"cannot open the X display"*) echo "ok   program message: $out" ;;
*) fail "unclear program message: $out" ;;
esac
