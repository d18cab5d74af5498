# Reads an XPM pixel map and prints, one per line, the words an X11 client
# puts into _NET_WM_ICON for it: the width, the height, then one ARGB value
# per pixel, row by row ("None" is transparent black, every other colour is
# opaque). Written apart from Qt, so that the program's icon is checked
# against the pixel map itself, not against the toolkit that shows it.
# Usage: awk -f xpm_icon_words.awk FILE.xpm
function fail(message) {
    printf "xpm_icon_words: %s: %s\n", FILENAME, message > "/dev/stderr"
    failed = 1
    exit 1
}
function hexValue(digits,    i, d, value) {
    value = 0
    for (i = 1; i <= length(digits); i++) {
        d = index("0123456789abcdef", tolower(substr(digits, i, 1)))
        if (d == 0) fail("not a hexadecimal colour: " digits)
        value = value * 16 + d - 1
    }
    return value
}
BEGIN { part = "header" }
{
    if (match($0, /"[^"]*"/) == 0) next
    text = substr($0, RSTART + 1, RLENGTH - 2)
    if (part == "header") {
        if (split(text, field, " ") < 4) fail("header without width, height, colours and characters per pixel")
        width = field[1] + 0; height = field[2] + 0; colours = field[3] + 0; perPixel = field[4] + 0
        if (width <= 0 || height <= 0 || colours <= 0 || perPixel <= 0) fail("bad header: " text)
        printf "%d\n%d\n", width, height
        part = colours > 0 ? "colours" : "pixels"
        next
    }
    if (part == "colours") {
        key = substr(text, 1, perPixel)
        count = split(substr(text, perPixel + 1), field, " ")
        colour = ""
        for (i = 1; i < count; i++) if (field[i] == "c") colour = field[i + 1]
        if (tolower(colour) == "none") value = 0
        else if (length(colour) == 7 && substr(colour, 1, 1) == "#") value = 255 * 16777216 + hexValue(substr(colour, 2))
        else fail("unsupported colour for '" key "': " colour)
        argb[key] = value
        if (++defined == colours) part = "pixels"
        next
    }
    if (length(text) != width * perPixel) fail("row " rows " is not " width " pixels wide")
    for (x = 0; x < width; x++) {
        key = substr(text, x * perPixel + 1, perPixel)
        if (!(key in argb)) fail("undefined pixel '" key "' in row " rows)
        printf "%.0f\n", argb[key]
    }
    rows++
}
END {
    if (!failed && rows != height) fail("holds " rows " rows, not " height)
}
