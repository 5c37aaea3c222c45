#!/bin/sh
# The package's strip, as Debian's packaging helpers strip: debug information, symbols and the compiler's
# .comment and .note sections, which lintian calls unneeded.
exec strip --remove-section=.comment --remove-section=.note "$@"
