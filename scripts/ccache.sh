# Sourced by the build scripts: compile through ccache where it is installed; the cache is keyed
# on paths relative to the source folder, so every checkout shares it.
ccache_optionen=""
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
    ccache_optionen="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
