# Recipes for developers.

# Create a toolbox container with the usual build tools
[group('dev-tools')]
create-dev-box:
    @echo "Would run: distrobox create --name dev --image fedora-toolbox"

# Install a code editor
[group('dev-tools')]
install-editor:
    @echo "Would run: flatpak install flathub com.visualstudio.code"

# Enable the container runtime socket for the current user
[group('dev-tools')]
enable-podman-socket:
    @echo "Would run: systemctl --user enable --now podman.socket"

# Install the Rust toolchain with rustup
[group('dev-tools')]
install_rustup:
    @echo "Would run the rustup installer for the current user"

# Configure git with your name and e-mail address
[group('dev-tools')]
setup-git:
    @echo "Would run: git config --global user.name and user.email"
