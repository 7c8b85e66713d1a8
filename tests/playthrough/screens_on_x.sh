# screens_on_x.sh: where the game's screens stand on the X display, in
# separate windows or in the one window of --one-window, for scripts that
# click them with real X input. Source it after x_game.sh; set $mode
# ("separate" or "one") and, in one window, $game_window (its X window).

mode=
game_window=
# Where the password screen was dragged to, from where it opened (one window).
pass_dx=0
pass_dy=0

# Each screen clicked: its title, client width and height in twips, and
# whether it has a frame and title bar.
declare -A screens=(
    [Menu]="Valdrin|1800|3180|framed"
    [vybguner]="VALDRIN - SELECT GUN|5580|3555|framed"
    [vyber]="Valdrin - Select Game|3630|5595|framed"
    [Pass]="PASSWORD|4680|1485|framed"
    [world]="|12000|9000|bare"
)
# Frame and title bar at scale 1, as the surface draws them.
border=3
title_height=18

# The game's top-level X windows on show.
x_windows() {
    local id info n=0
    for id in $(timeout 5 xwininfo -root -children | sed -nE 's/^ +(0x[0-9a-f]+) .*/\1/p'); do
        info=$(timeout 5 xwininfo -id "$id" 2>/dev/null) || continue
        [[ $info == *"Map State: IsViewable"* ]] && n=$(( n + 1 ))
    done
    echo "$n"
}

# In one window, the game has that one X window and no other.
only_one_window() {
    [ "$mode" = one ] || return 0
    local n
    n=$(x_windows)
    [ "$n" -eq 1 ] || fail "$n X windows on show at $1, not one"
}

# The top left corner on the display of SCREEN's client area.
screen_origin() {
    local title tw th look x y
    IFS='|' read -r title tw th look <<<"${screens[$1]}"
    if [ "$mode" = separate ]; then
        if [ "$look" = bare ]; then
            # The full-size screens sit in the middle of the display.
            eval "$(timeout 5 xdotool getdisplaygeometry | awk '{ print "x=" $1 "; y=" $2 }')"
            echo $(( (x - tw / 15) / 2 )) $(( (y - th / 15) / 2 ))
        else
            window_origin "$title"
        fi
        return
    fi
    # The one window's origin and size: the surface, at scale 1.
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(timeout 5 xdotool getwindowgeometry --shell "$game_window")"
    local cw=$(( tw / 15 )) ch=$(( th / 15 ))
    if [ "$look" = bare ]; then
        x=$(( (WIDTH - cw) / 2 )) y=$(( (HEIGHT - ch) / 2 ))
    else
        # Centred by its frame; the client area is inside frame and title bar.
        x=$(( (WIDTH - cw - 2 * border) / 2 + border ))
        y=$(( (HEIGHT - ch - 2 * border - title_height) / 2 + border + title_height ))
    fi
    if [ "$1" = Pass ]; then
        x=$(( x + pass_dx )) y=$(( y + pass_dy ))
    fi
    echo $(( X + x )) $(( Y + y ))
}

# Clicks the middle of a widget: SCREEN, then Left Top Width Height in twips.
click_in() {
    local origin
    origin=($(screen_origin "$1"))
    click_at $(( origin[0] + ($2 + $4 / 2) / 15 )) $(( origin[1] + ($3 + $5 / 2) / 15 ))
}

# A world's hub button (BUTTON SCREEN, then the button's Left Top Width
# Height), then that world's "COMPLETE", which the password has opened.
complete_world() {
    local button=$1 world=$2
    shift 2
    click_in vyber "$@"
    wait_for "\"ev\":\"show\",\"screen\":\"$world\""
    sleep 0.3
    case $world in
    Alien) click_in world 4440 8160 2295 495 ;;
    water) click_in world 4680 8160 2175 495 ;;
    forest | Animal) click_in world 4800 8160 2175 495 ;;
    swamp) click_in world 4560 8160 2175 495 ;;
    esac
    wait_for "\"ev\":\"unload\",\"screen\":\"$world\""
    wait_for "\"screen\":\"vyber\",\"widget\":\"$button\",\"prop\":\"Caption\"" 'COMPLETE'
    sleep 0.3
}

# The password screen dragged by its title bar (one window only), DX DY
# pixels from where it stands.
drag_pass() {
    local origin
    origin=($(screen_origin Pass))
    # The middle of the title bar, clear of the close box at its right end.
    local x=$(( origin[0] + 100 )) y=$(( origin[1] - title_height / 2 ))
    timeout 5 xdotool mousemove --sync "$x" "$y"
    sleep 0.1
    timeout 5 xdotool mousedown 1
    local step
    for step in 1 2 3 4; do
        timeout 5 xdotool mousemove --sync $(( x + $1 * step / 4 )) $(( y + $2 * step / 4 ))
        sleep 0.05
    done
    timeout 5 xdotool mouseup 1
    pass_dx=$(( pass_dx + $1 )) pass_dy=$(( pass_dy + $2 ))
    sleep 0.3
}


# In the password screen on show: the password that opens every world's
# "COMPLETE", typed key by key, then its "Exit" (Pass.Command1: 2400, 840,
# 1935 x 495) clicked where the screen is now.
type_every_world_password() {
    local origin
    origin=($(screen_origin Pass))
    timeout 5 xdotool mousemove --sync $(( origin[0] + 20 )) $(( origin[1] + 20 ))
    timeout 5 xdotool type --delay 20 "ktw htwlasbq"
    wait_for '"screen":"Animal","widget":"Command4","prop":"Visible"' 'true'
    sleep 0.3
    click_in Pass 2400 840 1935 495
    wait_for '"ev":"event","screen":"Pass","widget":"Command1","event":"Click"'
    wait_for '"ev":"unload","screen":"Pass"'
    sleep 0.3
}
