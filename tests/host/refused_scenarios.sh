#!/usr/bin/env bash
# refused_scenarios.sh HOST...: each scenario below, played by the command HOST..., is refused before anything plays:
# it exits 2, prints nothing on standard output, and names its mistake on standard error. Each would otherwise play
# lines of its day before the mistake.
set -uo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0

# Mia has an hour at the computer and an hour of chess; zoe is nobody.
mia='"start": "2024-03-04 15:00:00",
     "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"dayLimit": 3600},
                       "applications": {"limits": {"chess": {"dayLimit": 3600}}}}}'
day='{"logOn": "mia"}, {"at": "15:01:00", "user": "mia", "launch": "chess"}'

# refused COMPLAINT SCENARIO
refused() {
    local complaint=$1 scenario=$folder/$((++count)).json
    printf '%s\n' "$2" >"$scenario"
    timeout 30 "${host[@]}" play "$scenario" >"$folder/out" 2>"$folder/err"
    local status=$?
    if [[ $status != 2 || -s $folder/out ]] || ! grep -qF -- ": $complaint" "$folder/err"; then
        echo "not refused as \"$complaint\" (exit $status): $2"
        sed 's/^/  out: /' "$folder/out"
        sed 's/^/  err: /' "$folder/err"
        ((++failures))
    fi
}
host=("$@")
count=0

refused 'users.mia.applications.limits.chess.dailyLimit: is not a field that can stand here' \
    "{\"start\": \"2024-03-04 15:00:00\",
      \"users\": {\"mia\": {\"sid\": \"S-1-5-21-1-2-3-1001\",
                          \"applications\": {\"limits\": {\"chess\": {\"dailyLimit\": 1800}}}}},
      \"steps\": [$day, {\"at\": \"16:00:00\", \"logOff\": \"mia\"}]}"
refused 'settings.ratingSystm: is not a field that can stand here' \
    "{$mia, \"settings\": {\"ratingSystm\": \"PEGI\"}, \"steps\": [$day]}"
refused 'steps[3].logoff: is not a field that can stand here' \
    "{$mia, \"steps\": [$day, {\"at\": \"16:00:00\", \"user\": \"mia\", \"quit\": \"chess\"}, {\"logoff\": \"mia\"}]}"
refused 'steps[2].title: is not a field that can stand here' \
    "{$mia, \"steps\": [$day, {\"user\": \"mia\", \"get\": \"http://a.example/\", \"title\": \"A\"}]}"
refused 'steps[2].change.users.mia.computer.daylimit: is not a field that can stand here' \
    "{$mia, \"steps\": [$day, {\"at\": \"15:30:00\", \"change\": {\"users\": {\"mia\": {\"computer\": {\"daylimit\": 60}}}}}]}"
refused 'steps[3].change.users.mia.computer.allowed: must be a period of one day' \
    "{$mia, \"steps\": [$day, {\"change\": {\"users\": {\"mia\": {\"computer\": null}}}},
                          {\"change\": {\"users\": {\"mia\": {\"computer\": {\"allowed\": \"20:00-08:00\"}}}}}]}"
refused 'steps[2].at: must be a time such as' \
    "{$mia, \"steps\": [$day, {\"at\": \"15:30\", \"logOff\": \"mia\"}]}"
refused 'steps[2].launch: must be a text' \
    "{$mia, \"steps\": [$day, {\"user\": \"mia\", \"launch\": [\"chess\", \"kart\"]}]}"
refused 'steps[2].product: must be one of "start", "stop", "restart", "crash"' \
    "{$mia, \"steps\": [$day, {\"product\": \"reboot\"}]}"
refused 'steps[2].change.users.mia.computer.dayLimit: must be a whole number' \
    "{$mia, \"steps\": [$day, {\"change\": {\"users\": {\"mia\": {\"computer\": {\"dayLimit\": \"an hour\"}}}}}]}"
refused 'steps[2].user: no such user' \
    "{$mia, \"steps\": [$day, {\"user\": \"zoe\", \"launch\": \"chess\"}]}"
refused 'steps[2].logOn: no such user' \
    "{$mia, \"steps\": [$day, {\"logOn\": \"leo\"},
                          {\"change\": {\"users\": {\"leo\": {\"sid\": \"S-1-5-21-1-2-3-1002\"}}}}]}"
refused 'steps[2].user: is missing' \
    "{$mia, \"steps\": [$day, {\"focus\": \"chess\"}]}"
refused 'steps[2].to[1]: describes nobody' \
    "{$mia, \"steps\": [$day, {\"user\": \"mia\", \"sendMessage\": \"hi\", \"to\": [\"amy\", {\"nick\": \"eve\"}]}]}"
refused 'steps[2].viewProfile.nick: is not a field that can stand here' \
    "{$mia, \"steps\": [$day, {\"user\": \"mia\", \"viewProfile\": {\"id\": \"eve\", \"nick\": \"eve\"}}]}"
refused 'steps[2].update.ssearch.xms: is not a file that can be read' \
    "{$mia, \"steps\": [$day, {\"update\": {\"ssearch.xms\": \"no-such-file.xms\"}}]}"
# A step has one kind: the second would be dropped unread.
refused 'steps[2]: is a step of more than one kind ("launch", "quit")' \
    "{$mia, \"steps\": [$day, {\"user\": \"mia\", \"launch\": \"kart\", \"quit\": \"kart\"}]}"
refused 'steps[2]: is a step of more than one kind ("focus", "quit")' \
    "{$mia, \"steps\": [$day, {\"user\": \"mia\", \"focus\": \"chess\", \"quit\": \"chess\"}]}"
refused 'steps[2]: is a step of more than one kind ("addApplication", "removeApplication")' \
    "{$mia, \"steps\": [$day, {\"user\": \"mia\", \"addApplication\": \"kart\", \"removeApplication\": \"kart\"}]}"
refused 'steps[2]: is a step of more than one kind ("listApplications", "addApplication")' \
    "{$mia, \"steps\": [$day, {\"listApplications\": \"mia\", \"addApplication\": \"kart\"}]}"
refused 'steps[2]: is a step of more than one kind ("logOn", "timeCorrection")' \
    "{$mia, \"steps\": [$day, {\"logOn\": \"mia\", \"timeCorrection\": \"+00:00:01\"}]}"
# A user whom a change removes keeps the account and its session, but is none of "users".
refused 'steps[3].logOff: no such user: a change above has removed that one' \
    "{$mia, \"steps\": [$day, {\"change\": {\"users\": {\"mia\": null}}}, {\"logOff\": \"mia\"}]}"
refused 'steps[2].change.users.mia.computr: is not there to remove' \
    "{$mia, \"steps\": [$day, {\"change\": {\"users\": {\"mia\": {\"computr\": null}}}}]}"
refused 'steps[2].change.setings: is not there to remove' \
    "{$mia, \"steps\": [$day, {\"change\": {\"setings\": null}}]}"
refused 'steps[2].change.users.zoe: is not there to remove' \
    "{$mia, \"steps\": [$day, {\"change\": {\"users\": {\"zoe\": null}}}]}"
refused 'steps[2].change.users.mia.sid: is not the SID that this user was given first' \
    "{$mia, \"steps\": [$day, {\"change\": {\"users\": {\"mia\": {\"sid\": \"S-1-5-21-1-2-3-1009\"}}}}]}"
# Of a name given twice, only one could be read.
refused 'steps[2].user: is given twice' \
    "{$mia, \"steps\": [$day, {\"user\": \"mia\", \"user\": \"zoe\", \"quit\": \"chess\"}]}"
# The product counts seconds since 1970 in 32 bits.
refused 'steps[2].at: is not a time that the product'"'"'s clock can hold' \
    "{\"timeZone\": \"Asia/Tokyo\", $mia, \"steps\": [$day, {\"at\": \"1601-01-01 00:00:00\", \"logOff\": \"mia\"}]}"
# Opened, a FIFO would hold the host until something writes to it. Windows has none, and takes the machine's zone.
if [[ ${host[-1]} != *.exe ]]; then
    mkfifo "$folder/fifo"
    refused 'steps[2].update.ssearch.xms: is not a file that can be read' \
        "{$mia, \"steps\": [$day, {\"update\": {\"ssearch.xms\": \"fifo\"}}]}"

    # The C library would play a zone file that is not whole as UTC, and take a name such as EST5 for a rule. All but
    # EST5 bear the names of the system's zones, which would play if TZDIR did not reach the host.
    zones=$folder/zones
    mkdir -p "$zones/Europe" "$zones/Asia"
    berlin=/usr/share/zoneinfo/Europe/Berlin
    head -c "$(($(stat -c %s $berlin) - 1))" $berlin >"$zones/Europe/Berlin"
    head -c 4 $berlin >"$zones/Europe/Paris"
    { head -c 32 $berlin; printf '\377\377\377\377'; tail -c +37 $berlin; } >"$zones/Asia/Tokyo"
    head -c 44 $berlin >"$zones/EST5"
    for zone in Europe/Berlin Europe/Paris Asia/Tokyo EST5; do
        TZDIR=$zones refused 'timeZone: no such time zone' "{\"timeZone\": \"$zone\", $mia, \"steps\": [$day]}"
    done
fi

exit $((failures > 0))
