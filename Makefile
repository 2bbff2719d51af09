# The two set-up commands: `make run` and `make test`. Both install what is
# missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES    = cmake g++ make pkg-config libncurses-dev libgtest-dev libbenchmark-dev tmux procps
PACKAGES   += groff-base
PREFIX     ?= /usr/local
DESTDIR    ?=

.PHONY: all build run test test-plain test-sanitize deps clean

all: build

deps:
	@bash tools/install-deps.sh $(PACKAGES)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: deps build
	./$(BUILD)/parceltron /MENU

test: deps
	$(MAKE) test-plain
	$(MAKE) test-sanitize

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPT_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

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
