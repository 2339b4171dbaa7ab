# Recipes that install or set up applications.

# Install the default set of Flatpak applications
[group('apps')]
install-flatpaks:
    @echo "Would install the Flatpaks listed in the image's flatpak list"

# Set up Homebrew for command-line tools
[group('apps')]
install-brew:
    @echo "Would run the Homebrew installer into /home/linuxbrew"

# Install the office suite as a Flatpak
[group('apps')]
install-office:
    @echo "Would run: flatpak install flathub org.libreoffice.LibreOffice"

# Switch the default browser
[group('apps')]
set-default-browser:
    @echo "Would run: xdg-settings set default-web-browser"

# Reset the Flatpak overrides to their defaults
[group('apps')]
reset_flatpak_overrides:
    @echo "Would run: flatpak override --user --reset"

# Install the password manager
[group('apps')]
install-password-manager:
    @echo "Would run: flatpak install flathub com.bitwarden.desktop"
