# Writes the C++ source that holds the catalogue's tables, so that the programs carry them and need
# no file at run time. Called with -DOUT=<source to write> -DFILES=<table|table|...>.
set(body "// Written by the build from the tables of catalogue/: do not edit.\n#include \"section/catalogue.h\"\n\nconst CatalogueText CATALOGUE_TEXTS[] = {\n")
set(count 0)
string(REPLACE "|" ";" FILES "${FILES}")
foreach(file ${FILES})
  get_filename_component(name ${file} NAME)
  file(READ ${file} text)
  string(APPEND body "    {\"${name}\", R\"kremika_table(${text})kremika_table\"},\n")
  math(EXPR count "${count} + 1")
endforeach()
string(APPEND body "};\nconst int CATALOGUE_TEXT_COUNT = ${count};\n")
file(WRITE ${OUT}.new "${body}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
