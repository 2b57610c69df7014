#!/usr/bin/env bash
# Whole unattended runs of Koravine against rsync -rt and cp -a on the same trees.
# Usage: bench/whole_runs.sh [work-folder]   (default: a fresh folder under /var/tmp)
#        KV_SCALE="20000 100000 200000" bench/whole_runs.sh [work-folder]   (the scale step only)
set -euo pipefail
KV_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
WORK="${1:-$(mktemp -d /var/tmp/koravine-bench.XXXXXX)}"

if ! command -v rsync >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get install -y -qq rsync >/dev/null
  else
    echo "rsync is needed: sudo apt-get install -y rsync" >&2
    exit 1
  fi
fi
[ -x "$KV_ROOT/build/koravine" ] || (cd "$KV_ROOT" && cmake -S . -B build >/dev/null && cmake --build build -j"$(nproc)" --target koravine >/dev/null)

# A private home (C:) and program folder, so the run's settings, logs and drive letters stay here.
mkdir -p "$WORK/home" "$WORK/bin"
cp "$KV_ROOT/build/koravine" "$WORK/bin/koravine"
printf '[File Options]\r\nCreateSubFolderOption=0\r\nIncludeSubFolderOption=1\r\nCheckSystem=1\r\nCheckHidden=1\r\n[Report Options]\r\nUseLogFile=1\r\nReportLogOverwrite=1\r\n[Application Options]\r\nDisplayMessages=0\r\n' >"$WORK/bin/KV30.INI"
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/.local/share" QT_QPA_PLATFORM=offscreen

make_tree_a() { # 20,000 files of 1 to 64 KiB in 400 folders three levels deep
  python3 - "$1" <<'PY'
import os, random, sys
root = sys.argv[1]; random.seed(1)
folders = [os.path.join(root, f"a{i % 8}", f"b{i % 50}", f"c{i}") for i in range(400)]
block = os.urandom(64 * 1024)
for n in range(20000):
    folder = folders[n % 400]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, f"file{n}.dat"), "wb") as f:
        f.write(block[: random.randint(1, 64) * 1024])
PY
}

make_tree_b() { # four files of 256 MiB
  mkdir -p "$1"
  for i in 1 2 3 4; do head -c $((256 * 1024 * 1024)) /dev/urandom >"$1/big$i.bin"; done
}

change_tenth() { # rewrites every tenth file with new content and a newer time
  python3 - "$1" <<'PY'
import os, sys, time
root = sys.argv[1]; n = 0; later = time.time() + 120
for folder, _, files in sorted(os.walk(root)):
    for name in sorted(files):
        if n % 10 == 0:
            path = os.path.join(folder, name)
            with open(path, "r+b") as f:
                data = f.read(16); f.seek(0); f.write(bytes(b ^ 0xFF for b in data))
            os.utime(path, (later, later))
        n += 1
PY
}

# Prints "seconds peak-KiB" of one command.
measure() {
  /usr/bin/time -f "%e %M" -o "$WORK/time.out" "$@" >/dev/null 2>&1 || true
  tail -1 "$WORK/time.out"
}

# Every timed run starts from the same state: nothing left to write back from the run or change
# before it, and a warm cache, the source's data and the folders of both trees read just before.
# A machine may page out file data left unread for a while (this VM's kernel runs DAMON pageout
# after a minute), which would slow whichever tool reads first.
warm() {
  sync
  find "$1" -type f -print0 | xargs -0 -r cat >/dev/null
  find "$@" >/dev/null 2>&1 || true
}

kv_run() { warm "$1" "$2"; measure "$WORK/bin/koravine" "$1" "$2" AUTORUN MIN; }
rsync_run() { warm "$1" "$2"; measure rsync -rt "$1/" "$2/"; }
cp_run() { warm "$1"; measure cp -a "$1" "$2"; }
ratio() { python3 -c "import sys; a,b=float(sys.argv[1]),float(sys.argv[2]); print(f'{a/b:.2f}' if b>0 else 'n/a')" "$1" "$2"; }
drop_target() { rm -rf "$1"; mkdir -p "$1"; }

run_tree() { # name maker
  local name=$1 maker=$2 src="$WORK/$1-src"
  [ -d "$src" ] || $maker "$src"
  local kv="$WORK/$name-kv" rs="$WORK/$name-rsync" cpd="$WORK/$name-cp"
  drop_target "$kv"; drop_target "$rs"; rm -rf "$cpd"; sync
  read -r kv_first kv_mem < <(kv_run "$src" "$kv")
  read -r rs_first _ < <(rsync_run "$src" "$rs")
  read -r cp_first _ < <(cp_run "$src" "$cpd")
  read -r kv_again _ < <(kv_run "$src" "$kv")
  read -r rs_again _ < <(rsync_run "$src" "$rs")
  change_tenth "$src"
  read -r kv_changed _ < <(kv_run "$src" "$kv")
  read -r rs_changed _ < <(rsync_run "$src" "$rs")
  echo "tree $name: first run ${kv_first}s (rsync ${rs_first}s, cp -a ${cp_first}s), nothing to do ${kv_again}s (rsync ${rs_again}s), 10% changed ${kv_changed}s (rsync ${rs_changed}s), peak memory ${kv_mem} KiB"
  echo "  ratios koravine/rsync: first $(ratio "$kv_first" "$rs_first"), again $(ratio "$kv_again" "$rs_again"), changed $(ratio "$kv_changed" "$rs_changed"); koravine/cp -a: first $(ratio "$kv_first" "$cp_first")"
  if ! diff -rq "$src" "$kv" >/dev/null; then echo "  WARNING: the target differs from the source"; fi
}

make_tree_n() { # n files of 1 KiB, 100 to a folder, in folders of 100 folders
  python3 - "$1" "$2" <<'PY2'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
block = b"k" * 1024
for n in range(count):
    folder = os.path.join(root, f"g{n // 10000}", f"f{(n // 100) % 100}")
    if n % 100 == 0:
        os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, f"file{n}.dat"), "wb") as f:
        f.write(block)
PY2
}

per_file() { python3 -c "import sys; print(f'{float(sys.argv[1]) / int(sys.argv[2]) * 1e6:.1f}')" "$1" "$2"; }

# The program's own cost must grow linearly: time and peak memory per file stay flat from step
# to step. The base memory is that of a run over an empty folder pair.
scale_step() {
  local empty="$WORK/scale-empty-src" none="$WORK/scale-empty-dst"
  drop_target "$empty"; drop_target "$none"
  read -r _ base_mem < <(kv_run "$empty" "$none")
  echo "scale: base peak memory ${base_mem} KiB (empty folder pair)"
  for count in ${KV_SCALE:-20000 100000 200000}; do
    local src="$WORK/scale-$count-src" dst="$WORK/scale-$count-dst"
    [ -d "$src" ] || make_tree_n "$src" "$count"
    drop_target "$dst"; sync
    read -r first first_mem < <(kv_run "$src" "$dst")
    read -r again again_mem < <(kv_run "$src" "$dst")
    echo "scale $count files: into an empty target ${first}s ($(per_file "$first" "$count") us/file," \
      "$(( (first_mem - base_mem) * 1024 / count )) B/file above base), nothing to do ${again}s" \
      "($(per_file "$again" "$count") us/file, $(( (again_mem - base_mem) * 1024 / count )) B/file above base)"
    if ! diff -rq "$src" "$dst" >/dev/null; then echo "  WARNING: the target differs from the source"; fi
    rm -rf "$dst"
  done
}

if [ -n "${KV_SCALE:-}" ]; then
  scale_step
else
  run_tree A make_tree_a
  run_tree B make_tree_b
  scale_step
fi
echo "work folder: $WORK"
