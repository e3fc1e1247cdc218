# Sourced by the instruction-count scripts: installs what is needed, builds the
# start-up benchmarks in build/release and sets `bench` (the executable) and
# `out` (a scratch folder removed on exit).
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DULVAR_WERROR=ON >/dev/null
cmake --build build/release -j"${JOBS:-4}" --target startup_bench
bench=build/release/bench/startup/startup_bench
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
