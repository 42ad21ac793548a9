# Writes index.html with the sizes of the first screen's files (its progress bar counts their
# bytes) and sw.js with a version made from the build's files, so a new build replaces the
# cached one and an unchanged build keeps it.
file(SIZE ${OUT}/mappora.wasm WASM_BYTES)
file(SIZE ${OUT}/mappora.data DATA_BYTES)
configure_file(${INDEX} ${OUT}/index.html @ONLY)
set(_files index.html mappora.js mappora.wasm mappora.data mappora-late.data manifest.webmanifest icon-192.png icon-512.png)
set(_all "")
foreach(f ${_files})
    file(SHA256 ${OUT}/${f} _h)
    string(APPEND _all "${_h}")
endforeach()
# The sound files beside the page too (fetched and cached as they are played).
file(GLOB _sounds ${OUT}/sounds/*)
list(SORT _sounds)
foreach(f ${_sounds})
    file(SHA256 ${f} _h)
    string(APPEND _all "${_h}")
endforeach()
string(SHA256 _version "${_all}")
string(SUBSTRING "${_version}" 0 16 VERSION)
configure_file(${TEMPLATE} ${OUT}/sw.js @ONLY)
