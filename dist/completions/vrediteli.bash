# bash completion for vrediteli                                   -*- shell-script -*-
# The commands and options are the tables below: a new command is one more word in
# _vrediteli_commands and one more case in _vrediteli_command_options; a new option that takes a
# file or folder also goes into _vrediteli_path_options, one that takes another value into
# _vrediteli_value_options.

_vrediteli_commands='catalogue match find overlap history changes'
# Taken with or without a command.
_vrediteli_global_options='--site-root --ca-file --proxy --no-proxy --lang --help --version'
# Taken by every command.
_vrediteli_every_command='--quiet --history --no-history --offline'
_vrediteli_path_options='--ca-file --file1 --file2 --output-dir --csv --history'
_vrediteli_value_options="--site-root --proxy --lang --from --to $_vrediteli_path_options"

_vrediteli_command_options() {
    case "$1" in
        catalogue) echo '--json' ;;
        match) echo '--file1 --file2 --output-dir --json' ;;
        find) echo '--file1 --file2 --all --json' ;;
        overlap) echo '--csv --json --matrix' ;;
        history) echo '--json' ;;
        changes) echo '--from --to --json' ;;
    esac
}

_vrediteli() {
    local cur prev command word i
    COMPREPLY=()
    cur="${COMP_WORDS[COMP_CWORD]}"
    prev=""
    if ((COMP_CWORD > 0)); then
        prev="${COMP_WORDS[COMP_CWORD - 1]}"
    fi

    # The value of an option that takes one.
    case " $_vrediteli_path_options " in
        *" $prev "*)
            if [ "$prev" = --output-dir ]; then
                COMPREPLY=($(compgen -d -- "$cur"))
            else
                COMPREPLY=($(compgen -f -- "$cur"))
            fi
            compopt -o filenames 2>/dev/null
            return 0
            ;;
    esac
    case "$prev" in
        --site-root)
            COMPREPLY=($(compgen -W 'http:// https://' -- "$cur"))
            compopt -o nospace 2>/dev/null
            return 0
            ;;
        --proxy)
            COMPREPLY=($(compgen -W 'http:// https:// socks5://' -- "$cur"))
            compopt -o nospace 2>/dev/null
            return 0
            ;;
        --lang)
            COMPREPLY=($(compgen -W 'ru uk en' -- "$cur"))
            return 0
            ;;
    esac

    # The command is the first word that is neither an option nor an option's value.
    command=""
    for ((i = 1; i < COMP_CWORD; i++)); do
        word="${COMP_WORDS[i]}"
        case " $_vrediteli_value_options " in
            *" $word "*)
                ((i++))
                continue
                ;;
        esac
        if [[ "$word" != -* ]]; then
            command="$word"
            break
        fi
    done

    if [ -z "$command" ]; then
        if [[ "$cur" == -* ]]; then
            COMPREPLY=($(compgen -W "$_vrediteli_global_options" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$_vrediteli_commands" -- "$cur"))
        fi
        return 0
    fi
    if [[ "$cur" == -* ]]; then
        COMPREPLY=($(compgen -W "$(_vrediteli_command_options "$command") \
            $_vrediteli_every_command $_vrediteli_global_options" -- "$cur"))
        return 0
    fi
    # Operands are catalogue titles or page addresses, which only the site knows: nothing to
    # offer but files for the commands that read lists.
    case "$command" in
        match | find)
            COMPREPLY=($(compgen -f -- "$cur"))
            compopt -o filenames 2>/dev/null
            ;;
    esac
    return 0
} &&
    complete -F _vrediteli vrediteli
