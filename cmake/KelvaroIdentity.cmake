# Who the program is to desktops, package managers and browsers, written once: the desktop
# entry, the AppStream metadata, the copyright file, the package, the window's class and the
# page take these. The id and the addresses are placeholders until the project has a home.
set(KELVARO_APP_ID example.kelvaro.Kelvaro)
set(KELVARO_HOMEPAGE https://kelvaro.example/)
set(KELVARO_CONTACT "Kelvaro developers <dev@kelvaro.example>")
