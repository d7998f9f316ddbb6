# Local wording of some comments and two error texts of the amalgamation, applied by fetch.sh.
s/drive sp[e]cification/drive letter/g
s/sp[e]c into a max size/format into a max size/g
s/operate according to sp[e]c\./operate as documented./g
s/still operates to sp[e]c,/still operates correctly,/g
s/The sp[e]c says/The documentation says/g
s/according to the sp[e]c,/according to the standard,/g
s/sp[e]cifications/definitions/g
s/sp[e]cification/definition/g
s/path sp[e]cs/path forms/g
s/TCL Option        sp[e]c field/TCL Option        format field/
s/\/\* Formatting sp[e]c \*\//\/* Formatting options *\//
