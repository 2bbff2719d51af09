# The set-up commands: `make run`, `make test` and `make fuzz`. Each installs
# what is missing first.
BUILD        ?= build
ASAN_BUILD   ?= build-asan
CLANG_BUILD  ?= build-clang
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS         ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES      = cmake make ccache pkg-config g++ clang libclang-rt-dev libncurses-dev libgtest-dev tmux procps
PACKAGES     += groff-base clang-format-14
# The PDF output, and poppler's tools that check it in the tests; enscript
# and ghostscript are the benchmark's baseline.
PACKAGES     += libcairo2-dev libfontconfig-dev libpaper-dev fonts-dejavu-core poppler-utils
PACKAGES     += enscript ghostscript
# Delimited files into address files: the CSV parser, and ICU for encodings.
PACKAGES     += libcsv-dev libicu-dev
# The countries' codes and names that tools/country-table.py reads.
PACKAGES     += iso-codes
# The Intelligent Mail barcode on US mailers in a PDF.
PACKAGES     += libzint-dev zlib1g-dev
# A replaced file keeps its access control list (libacl); acl's setfacl
# and getfacl set one up in the tests.
PACKAGES     += libacl1-dev acl
PREFIX       ?= /usr/local
DESTDIR      ?=

.PHONY: all build program run test test-plain test-sanitize test-clang fuzz deps clean format format-check

all: build

deps:
	@bash tools/install-deps.sh $(PACKAGES)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

program: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target parceltron

# The program starts in run/ (ignored by git), so the files it writes, the
# unpacked ones above all, stay out of the source tree.
run: deps program
	mkdir -p run
	cd run && ../$(BUILD)/parceltron /MENU

test: deps
	$(MAKE) test-plain
	$(MAKE) test-sanitize

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPT_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS)

test-clang:
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPT_BENCH=OFF
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS from its seed corpus in tests/fuzz/corpus.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPT_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	bash tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Lay out the C++ files as .clang-format says; format-check only reports.
format: deps
	bash tools/format.sh

format-check: deps
	bash tools/format.sh --check

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(FUZZ_BUILD)

.PHONY: install uninstall

# The program, parceltron.1 and the read-me under $(DESTDIR)$(PREFIX).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The files doc/CMakeLists.txt installs.
uninstall:
	rm -f "$(DESTDIR)$(PREFIX)/bin/parceltron" \
	      "$(DESTDIR)$(PREFIX)/share/man/man1/parceltron.1" \
	      "$(DESTDIR)$(PREFIX)/share/doc/parceltron/README.md"
	rmdir "$(DESTDIR)$(PREFIX)/share/doc/parceltron" 2>/dev/null || true
