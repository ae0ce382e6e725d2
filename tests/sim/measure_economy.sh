#!/usr/bin/env bash
# Plays the shipped economy from a fresh save with each autoplayer profile until nothing is left
# to buy, and checks the limits that only playing shows. Takes a few minutes of wall time (the
# runs go side by side); not part of ctest.
# Usage: tests/sim/measure_economy.sh [BINARY] [OUTDIR]
set -euo pipefail
bin=${1:-build/release/fillworks}
out=${2:-$(mktemp -d)}
mkdir -p "$out"
hours=200
for p in greedy no-ads; do
    "$bin" sim --autoplay "$p" --seconds $((hours * 3600)) --until-all-bought --json \
        >"$out/$p.json" 2>/dev/null &
done
wait
"$bin" sim --compare greedy,no-ads,casual --seconds $((96 * 3600)) --report "$out/report.html" \
    >/dev/null 2>&1 &
fail=0
check() {  # check NAME JQ-EXPRESSION FILE: the expression must be true
    if jq -e "$2" "$3" >/dev/null; then echo "ok    $1"; else echo "FAIL  $1"; fail=1; fi
}
for p in greedy no-ads; do
    f=$out/$p.json
    jq -r --arg p "$p" '
      def h: if . == null then "never" else (. / 3600 * 100 | round / 100 | tostring) + " h" end;
      def m: if . == null then "never" else (. / 60 * 10 | round / 10 | tostring) + " min" end;
      .milestones as $m | ([.purchases[].price] | max) as $top |
      "\($p): all bought \($m.allBought | h), factory 2 \($m.factory2 | m), factory 3 \($m.factory3 | h), factory 4 \($m.factory4 | h)",
      "  first purchase \($m.firstPurchase)s; longest wait: first 10 min \($m.longestWaitFirst10Min)s, first 6 h \($m.longestWaitFirst6h)s, after \($m.longestWaitAfter6h)s",
      "  largest price \($top) (\($top / .spent * 10000 | round / 100) % of \(.spent) spent), largest balance while something was left \(.maxBalanceWhileLeft)",
      "  top income / cap: \([.incomes[] | "\(.top | round) / \(.cap)"] | join(", "))"' "$f"
    check "$p: first purchase within 15 s" '.milestones.firstPurchase <= 15' "$f"
    check "$p: something to buy every minute in the first 10 min" \
        '.milestones.longestWaitFirst10Min <= 60' "$f"
    check "$p: every price below 2^31" '[.purchases[].price] | max < 2147483648' "$f"
    check "$p: balance below 2^31 while something is left" '.maxBalanceWhileLeft < 2147483648' "$f"
    check "$p: no purchase above 2 % of all spent" '([.purchases[].price] | max) <= 0.02 * .spent' "$f"
done
g=$out/greedy.json
n=$out/no-ads.json
# A run that ends with something left took at least its length.
check "greedy: everything takes at least 48 h" '(.milestones.allBought // .simSeconds) >= 48 * 3600' "$g"
check "greedy: factory 2 between 30 and 90 min" \
    '.milestones.factory2 >= 1800 and .milestones.factory2 <= 5400' "$g"
check "greedy: factory 3 within 12 h" '.milestones.factory3 <= 12 * 3600' "$g"
check "greedy: factory 4 within 36 h" '.milestones.factory4 <= 36 * 3600' "$g"
check "no-ads: everything takes at least 72 h" '(.milestones.allBought // .simSeconds) >= 72 * 3600' "$n"
check "no-ads: something affordable every 3 min in the first 6 h" \
    '.milestones.longestWaitFirst6h <= 180' "$n"
check "no-ads: something affordable every 15 min after" '.milestones.longestWaitAfter6h <= 900' "$n"
check "no-ads: top income of every factory within 15 % under its cap" \
    'all(.incomes[]; .top < .cap and .top >= 0.85 * .cap)' "$n"
wait
echo "reports in $out (report.html: the three profiles over 96 h)"
exit $fail
