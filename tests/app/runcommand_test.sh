#!/usr/bin/env bash
# The README's run command must build everything the program loads, its French
# catalogue included: without it "-lang french" opens an English window without
# a word. Configures a fresh tree with the run script's own cmake lines and asks
# Ninja, without building, what its build line would make.
set -euo pipefail
source_dir=$1
cd "$source_dir"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mapfile -t steps < <(grep -E '^cmake ' scripts/run.sh)
[ "${#steps[@]}" -eq 2 ] || { echo "scripts/run.sh should have a configure and a build line"; exit 1; }
configure=${steps[0]//build\/release/$tree}
build=${steps[1]//build\/release/$tree}

eval "$configure" > "$tree.configure.log" 2>&1 || { cat "$tree.configure.log"; rm -f "$tree.configure.log"; exit 1; }
rm -f "$tree.configure.log"
planned=$(eval "$build -- -n -v")

for made in bin/Marevane Resources/translations/Marevane_fr.qm; do
    grep -qF -- "$made" <<< "$planned" || { echo "The run command does not build $made"; exit 1; }
done
echo "The run command builds the program and its French catalogue"
