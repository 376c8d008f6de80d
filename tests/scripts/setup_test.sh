#!/usr/bin/env bash
# scripts/setup.sh with the package tools replaced by recording stand-ins: with every package
# installed it asks dpkg once and never calls apt; with some missing it installs exactly those.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# dpkg-query answers "ii" for every package named, except those listed in $work/missing.
cat > "$work/bin/dpkg-query" <<'SH'
#!/usr/bin/env bash
echo "dpkg-query" >> "$LOG"
for p in "${@:3}"; do
  if grep -qx "$p" "$MISSING" 2>/dev/null; then echo "$p un "; else echo "$p ii "; fi
done
SH
printf '#!/usr/bin/env bash\necho "apt-get $*" >> "$LOG"\n' > "$work/bin/apt-get"
printf '#!/usr/bin/env bash\n"$@"\n' > "$work/bin/sudo"
chmod +x "$work/bin/"*
export LOG=$work/log MISSING=$work/missing PATH="$work/bin:$PATH"
fail() { echo "setup_test: $*"; cat "$LOG"; exit 1; }

: > "$LOG"
bash "$root/scripts/setup.sh" > /dev/null
[[ $(grep -c '^dpkg-query' "$LOG") == 1 ]] || fail "all installed: dpkg asked more than once"
grep -q '^apt-get' "$LOG" && fail "all installed: apt called"

: > "$LOG"
printf 'xvfb\nlibpng-dev\n' > "$MISSING"
bash "$root/scripts/setup.sh" > /dev/null
grep -qx 'apt-get install -y --no-install-recommends libpng-dev xvfb' "$LOG" || fail "two missing: not installed as expected"
echo "setup_test: 2 passed, 0 failed"
