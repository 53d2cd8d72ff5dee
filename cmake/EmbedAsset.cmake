# Turns a committed binary asset into a C++ source that defines
#   namespace assets { extern const std::span<const std::uint8_t> SYMBOL; }
# so the program carries it inside the executable.
set(NIGHTFERRY_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedAssetScript.cmake)

function(nightferry_embed_asset target file symbol)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${NIGHTFERRY_EMBED_SCRIPT}
    DEPENDS ${file} ${NIGHTFERRY_EMBED_SCRIPT}
    COMMENT "Embedding ${symbol}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
