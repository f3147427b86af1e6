# Thin front end over the CMake presets. `make demo` and `make test` start from scratch on a fresh machine.
JOBS ?= $(shell nproc)

.PHONY: all deps demo test bench fuzz format clean

all: test

deps:
	@./tools/install-deps.sh

# Builds everything and runs the demonstration host, which writes an SVG sheet.
demo: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	./build/debug/tools/pravel_demo build/demo

# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
test: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	for b in build/release/bench/bench_*; do $$b; done

# Builds the libFuzzer targets with clang and runs each for a short while (FUZZ_SECONDS), starting from the
# seeds of fuzz/corpus/<name>/. The fuzzer adds what it finds to a working copy under build/, not to the seeds.
FUZZ_SECONDS ?= 20
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	for f in build/fuzz/fuzz/fuzz_*; do n=$${f##*/fuzz_}; d=fuzz/$$n.dict; c=build/fuzz/corpus/$$n; \
		mkdir -p $$c; [ -d fuzz/corpus/$$n ] && cp fuzz/corpus/$$n/* $$c/; \
		$$f -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 $$( [ -f $$d ] && echo -dict=$$d ) $$c || exit 1; done

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
