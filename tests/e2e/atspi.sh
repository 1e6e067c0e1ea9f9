# Sourced by the end-to-end scripts that read the window over AT-SPI, after xsession.sh,
# in a session bus of their own (dbus-run-session).

# start_atspi: the accessibility bus, stopped when the script exits. Its socket lies in the
# runtime folder, or one per user: a folder of its own keeps other sessions' buses apart.
start_atspi() {
  export XDG_RUNTIME_DIR=$LODRA_TMP/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  LODRA_AT_EXIT+=("kill $!")
}
