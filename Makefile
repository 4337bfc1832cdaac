# The project's commands. Each installs the packages it lacks; the builds themselves are CMake presets.

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
INSTALL := scripts/install-packages
CTEST := ctest -j $(JOBS) --preset

# $(call compile,PRESET[,TARGETS])
compile = { test -f build/$(1)/build.ninja || cmake --preset $(1); } && \
          cmake --build build/$(1) -j $(JOBS) $(if $(2),--target $(2))

.PHONY: build demo test tsan windows bench fuzz format check-format tidy clean

build:
	@$(INSTALL) build
	@$(call compile,release)

demo: build
	build/release/tutelix-host play examples/school-day.json

test:
	@$(INSTALL) build test
	@$(call compile,asan)
	$(CTEST) asan

tsan:
	@$(INSTALL) build test
	@$(call compile,tsan)
	$(CTEST) tsan

# A test that skips under Wine may crash at its exit, so each runs there only where it can, and none may skip.
windows:
	@$(INSTALL) build windows
	@$(call compile,win32)
	scripts/check-dll i686-w64-mingw32-objdump build/win32/tutelix.dll
	@scripts/wine-run wineboot --init >/dev/null 2>&1
	$(CTEST) win32
	@if grep -F '[  SKIPPED ]' build/win32/Testing/Temporary/LastTest.log; then \
	    echo 'A test skipped under Wine: run it there only where it can (see tests/CMakeLists.txt)' >&2; exit 1; fi

bench:
	@$(INSTALL) build bench
	@$(call compile,bench,tutelix-bench)
	build/bench/tutelix-bench

fuzz:
	@$(INSTALL) build fuzz
	@$(call compile,fuzz,tutelix-fuzz)
	scripts/fuzz $(FUZZ_SECONDS)

format:
	@$(INSTALL) format
	scripts/format $(JOBS)

check-format:
	@$(INSTALL) format
	scripts/format --check $(JOBS)
	scripts/check-floors

tidy:
	@$(INSTALL) build tidy
	cmake --preset tidy
	run-clang-tidy-16 -quiet -j $(JOBS) -p build/tidy

clean:
	rm -rf build
