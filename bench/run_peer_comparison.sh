#!/usr/bin/env bash
# Times our full cycle and the numpy/PyWavelets peer on the same pictures in one run,
# alternating them over several rounds, and prints the medians and the ratio ours/peer.
#
#   bench/run_peer_comparison.sh [--rounds N] [PICTURE ...]
#
# Without pictures it makes three with make_pictures.py. The build folder is ./build
# unless WAVEBENCH_BUILD names another. Both sides time the cycle after decoding:
# ours is BM_FullCycle of wavebench_bench (median of its repetitions), the peer times
# its cycle in-process on the source pane that wavebench-cli decoded from the same file.
# WAVEBENCH_SIMD=SSE4 (or another Highway target's name) keeps our row kernels from any
# better target; the summary names the target that ran.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# The peer's packages come from Debian's archive like everything else.
bash "$here/../tools/install-deps.sh" python3-numpy python3-pywt
build=${WAVEBENCH_BUILD:-$here/../build}
python=/usr/bin/python3  # Debian's, which has python3-numpy and python3-pywt
rounds=5
if [[ ${1:-} == --rounds ]]; then
    rounds=$2
    shift 2
fi

for tool in "$build/bench/wavebench_bench" "$build/src/cli/wavebench-cli"; do
    [[ -x $tool ]] || { echo "run_peer_comparison.sh: $tool not built" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if (($# == 0)); then
    mapfile -t pictures < <("$python" "$here/make_pictures.py" "$work/pictures")
else
    pictures=("$@")
fi

# The peer reads the pixels exactly as our loader decoded them.
panes=()
for i in "${!pictures[@]}"; do
    QT_QPA_PLATFORM=offscreen "$build/src/cli/wavebench-cli" "${pictures[$i]}" load \
        --out "$work/pane$i" >/dev/null
    panes+=("$work/pane$i/Picture1.npy")
done

results=$work/results.txt
run_ours() {
    for i in "${!pictures[@]}"; do
        "$build/bench/wavebench_bench" --picture="${pictures[$i]}" \
            --benchmark_filter='^BM_FullCycle$' --benchmark_repetitions=5 \
            --benchmark_min_time=0.2 --benchmark_format=json 2>/dev/null |
            "$python" -c '
import json, sys
report = json.load(sys.stdin)
runs = report["benchmarks"]
median = [r for r in runs if r.get("aggregate_name") == "median"][0]
assert median["time_unit"] == "ns"
print("ours", sys.argv[1], "%.1f" % (median["real_time"] / 1000), report["context"]["simd"])' "$i" >>"$results"
    done
}
run_peer() {
    # OpenBLAS tuning variables set for other work on this machine are kept from the peer.
    env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE "$python" "$here/peer/peer.py" "${panes[@]}" |
        while read -r _ path median; do
            for i in "${!panes[@]}"; do
                [[ ${panes[$i]} == "$path" ]] && echo "peer $i ${median#median_us=}" >>"$results"
            done
        done
}

for ((round = 1; round <= rounds; round++)); do
    # Alternate which side goes first, so neither always meets a warmer or quieter machine.
    if ((round % 2)); then run_ours; run_peer; else run_peer; run_ours; fi
    echo "round $round of $rounds done" >&2
done

"$python" - "$results" "${pictures[@]}" <<'SUMMARY'
import os, statistics, sys
lines = [line.split()[:3] for line in open(sys.argv[1])]
targets = sorted({line.split()[3] for line in open(sys.argv[1]) if line.startswith("ours")})
pictures = sys.argv[2:]
print(f"{'picture':<40} {'ours us':>10} {'peer us':>10} {'ours/peer':>10}")
ours_all, peer_all = [], []
for i, picture in enumerate(pictures):
    ours = [float(t) for side, p, t in lines if side == "ours" and int(p) == i]
    peer = [float(t) for side, p, t in lines if side == "peer" and int(p) == i]
    ours_all += ours
    peer_all += peer
    o, p = statistics.median(ours), statistics.median(peer)
    print(f"{os.path.basename(picture):<40} {o:>10.1f} {p:>10.1f} {o / p:>10.4f}")
o, p = statistics.median(ours_all), statistics.median(peer_all)
print(f"{'all pictures (median of rounds)':<40} {o:>10.1f} {p:>10.1f} {o / p:>10.4f}")
print(f"ours is 1/{p / o:.1f} of the peer's time, row kernels on {', '.join(targets)}")
SUMMARY
