# pixval_compress(INPUT OUTPUT COMMENT): a build rule that compresses INPUT into OUTPUT as Debian
# wants installed documents (gzip -n -9: no name or time in the header, the same bytes each build).
find_program(PIXVAL_GZIP gzip REQUIRED)
function(pixval_compress input output comment)
    add_custom_command(OUTPUT ${output}
        COMMAND sh -c "\"$0\" -n -9 -c \"$1\" > \"$2\"" ${PIXVAL_GZIP} ${input} ${output}
        DEPENDS ${input}
        COMMENT "${comment}"
        VERBATIM)
endfunction()
