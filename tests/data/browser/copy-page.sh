#!/bin/bash
export HOME=$(mktemp -d); mkdir -p $HOME
chromium --no-sandbox --no-first-run --disable-gpu --user-data-dir=$(mktemp -d) --window-size=1000,800 --app=http://127.0.0.1:8765/page.html > /dev/null 2>&1 &
CPID=$!
sleep 8
WID=$(xdotool search --onlyvisible --class chromium | head -1)
echo "window $WID"
xdotool windowactivate --sync $WID 2>/dev/null; xdotool windowfocus $WID 2>/dev/null
sleep 1
xdotool key --window $WID ctrl+a
sleep 1
xdotool key --window $WID ctrl+c
sleep 2
xclip -selection clipboard -o -t TARGETS
xclip -selection clipboard -o -t text/html > chromium-clipboard.html
kill $CPID
