#!/usr/bin/env bash
# Runs every fuzz harness of a fuzz build for a bounded time each, seeded from
# the shipped assets, a save the host writes, and a few texts of each kind.
#   scripts/run-fuzz.sh BUILD_DIR [SECONDS_PER_HARNESS]
# A crash stops the run with the harness's report and the input kept in
# BUILD_DIR/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build folder}
seconds=${2:-60}
bin="$build/fuzz"
corpus="$build/fuzz/corpus"
findings="$build/fuzz/findings"
mkdir -p "$findings"

# seed HARNESS NAME SELECTOR-BYTE [FILE | -]: the selector byte, then the file
# (or standard input).
seed() {
    local dir="$corpus/$1"
    mkdir -p "$dir"
    { printf "\\x$(printf %02x "$3")"; if [ "${4:--}" = - ]; then cat; else cat "$4"; fi; } > "$dir/$2"
}

# A save written by the host after a minute of play, stored and plain.
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
printf 'wait 60\nquit\n' > "$profile/play.txt"
if "$bin/../app/qel" --fast --offline --profile "$profile/p" --script "$profile/play.txt" >/dev/null 2>&1 &&
   [ -f "$profile/p/files/save.dat" ]; then
    seed save stored 1 "$profile/p/files/save.dat"
    base64 -d "$profile/p/files/save.dat" | gzip -dc | seed save plain 0
else
    echo "run-fuzz: the host wrote no save; the save harness starts from a small text" >&2
fi
printf '{"Meta":{},"Wrapper":{"Game":{"Currencies":{"Money":1}}}}-=|=-[]-=|=-{}' | seed save small 0

tables=(Worlds Continents Regions Zones Buildings Factories Products TransportRoutes TransportVessels Resources
        BuildingPanelOffset UnlockSteps Achievements Characters Events)
for i in "${!tables[@]}"; do
    seed tables "${tables[$i]}" "$i" "assets/Definitions/${tables[$i]}.json"
done

for f in assets/Transactions/*.json tests/data/tables/Transactions/*.json; do
    [ -f "$f" ] && seed transactions "$(basename "$(dirname "$(dirname "$f")")")-$(basename "$f")" 0 "$f"
done
printf '[{"TransactionId":"Coin","Amount":2}]' | seed transactions log 1
printf '{"Money":{"Id":"Money","Amount":5}}' | seed transactions inventory 2

printf '\0\0\0\0\0\0\xf0\x3f\x07\0\0\0\0\0\0\0\x03{0:N2} {1:D4} {2} {3,8} {{x}}' | seed format composite 0
printf '\0\0\0\0\0\x6a\xf8\x40\x00\x10\x5e\x5f\0\0\0\0\x02N2' | seed format specifier 1
printf '\0\0\0\0\0\0\0\0\x80\x4f\x57\x69\0\0\0\0\0yyyy-MM-dd HH:mm:ss' | seed format date 2
printf '\0\0\0\0\xd0\x12\x63\x41\0\0\0\0\0\0\0\0\x05' | seed format number 3
printf '1.5e300' | seed format parse 6

printf '\x80\x4f\x57\x69\0\0\0\0Sun, 06 Nov 1994 08:49:37 GMT' | seed httpdate imf 0
printf '\x80\x4f\x57\x69\0\0\0\0Sunday, 06-Nov-94 08:49:37 GMT' | seed httpdate rfc850 0
printf '\x80\x4f\x57\x69\0\0\0\0Sun Nov  6 08:49:37 1994' | seed httpdate asctime 0

printf '{"userId":"u1","lastLogin":1767225600,"games":[{"gameId":"qel","saveSlots":[]}],"vip":{"rank":1}}' |
    seed network user 0
printf '[{"campaignid":"c1","startTime":0,"endTime":9999999999,"campaignType":"news","newsData":{"title":"t"}}]' |
    seed network campaigns 1
printf '{"campaignid":"c2","startTime":-9223372036854775808,"endTime":9223372036854775807,"campaignType":"popup","popupData":{}}' |
    seed network campaign 2
printf '{"error":"bad","code":401}' | seed network error 6

printf '{"a":"1","b":2,"c":{"d":[1,2]}}' | seed files settings 1
printf '[{"campaignid":"c1","startTime":0,"endTime":1}]' | seed files campaigns 2

printf 'qel://open?Promo=spring%%20sale&Link=a+b%%2Fc#x' | seed links link 0
printf 'qel://event?EventId=Festival' | seed links event 1
printf '{"target_url":"qel://open?Promo=x","extras":"{\\"native_url\\":\\"qel://y\\"}"}' | seed links deferred 2

status=0
for harness in "$bin"/fuzz_*; do
    name=${harness##*/fuzz_}
    mkdir -p "$corpus/$name"
    echo "== $name: ${seconds}s"
    if ! "$harness" "$corpus/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$findings/$name-" -print_final_stats=1 2>"$build/fuzz/$name.log"; then
        echo "run-fuzz: $name found a fault; see $build/fuzz/$name.log and $findings/" >&2
        tail -40 "$build/fuzz/$name.log" >&2
        status=1
    else
        grep -E "stat::number_of_executed_units|stat::new_units_added" "$build/fuzz/$name.log" || true
    fi
done
exit $status
