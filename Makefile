# make run   - install what is missing, build, start the digitizer
# make test  - install what is missing, build, run the whole test suite
BUILD      ?= build
DEB_BUILD  ?= build-deb
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build run test bench fuzz sanitize format-check install uninstall package clean

all: build

deps:
	@sh deps/install.sh

# Configuring needs the packages in place, also when make runs jobs in parallel. Options given
# in CMAKE_ARGS (the CI's -DPIXVAL_WERROR=ON) reach an existing build directory too.
$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)
ifneq ($(strip $(CMAKE_ARGS)),)
.PHONY: $(BUILD)/build.ninja
endif

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

# The display is checked before the build, so a machine without one learns it at once.
run: deps
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ]; then \
	    echo "pixval needs a graphical display, and none is set (DISPLAY is empty)."; \
	    echo "Run it on a desktop, or under a virtual X server:"; \
	    echo "    xvfb-run -a -s '-screen 0 1280x1024x24' make run"; \
	    exit 1; \
	fi
	@$(MAKE) --no-print-directory build
	$(BUILD)/bin/pixval

# The suite runs inside a private D-Bus session, so no test reaches the user's own bus.
test: build
	dbus-run-session -- ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@n=0; for b in $(BUILD)/bench/*; do if [ -f "$$b" ] && [ -x "$$b" ]; then n=$$((n + 1)); echo "== $$b"; "$$b" || exit 1; fi; done; \
	    if [ $$n -eq 0 ]; then echo "no benchmark was built (configured with -DPIXVAL_BENCH=OFF?)"; exit 1; fi

fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DPIXVAL_FUZZ=ON -DPIXVAL_TESTS=OFF -DPIXVAL_BENCH=OFF \
	    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build build-fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) sh fuzz/run-all.sh build-fuzz

sanitize: deps
	cmake -S . -B build-asan -G Ninja -DPIXVAL_SANITIZE=ON -DPIXVAL_BENCH=OFF \
	    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug $(CMAKE_ARGS)
	cmake --build build-asan -j $(JOBS)
	dbus-run-session -- ctest --test-dir build-asan --output-on-failure -j $(JOBS) --timeout 900

# Every tracked C++ file as .clang-format says; nothing is changed.
format-check:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

install: build
	cmake --install $(BUILD)

uninstall:
	cmake --build $(BUILD) --target uninstall

# The Debian package, from a build tree of its own configured for /usr, so that every path the
# programs were built with names where the package puts them.
package: deps
	cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_INSTALL_PREFIX=/usr -DPIXVAL_TESTS=OFF -DPIXVAL_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(DEB_BUILD) build-fuzz build-asan
