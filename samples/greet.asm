; greet.asm - a small multi-segment DOS .EXE used as a sample input for the
; suite's tools.
;
; NASM's flat binary output has no MZ support, so the whole file is written
; out by hand: the 28-byte MZ header, the relocation table, padding to a
; paragraph boundary, then the load image.  Inside the image the program is
; split into four paragraph-aligned segments:
;
;   code   - a print helper, then the entry point: sets DS, prints the
;            greeting, calls into code2 twice and exits
;   code2  - a second code segment reached by far calls
;   data   - the texts, a far pointer to a text and a far code vector
;   stack  - 256 zero bytes; SS:SP starts at its top
;
; Every segment value the program uses is a paragraph number relative to the
; start of the load image; the relocation table lists each word holding one,
; so the loader can add the load segment to it.
;
; Build: nasm -f bin -o greet.exe greet.asm   (or ./build.sh)

        bits 16

; Paragraph number of an image label, i.e. the value the loader relocates.
%define PARA(lbl)  (((lbl) - image) >> 4)
; Offset of a label from the start of the segment that holds it.
%define OFF(lbl, seglbl)  ((lbl) - (seglbl))

STACK_BYTES equ 256
FILE_SIZE   equ file_end - header

;----------------------------------------------------------------------------
; MZ header (28 bytes, offsets in the comments)
;----------------------------------------------------------------------------
header:
        db 'MZ'                          ; 00 signature
        dw FILE_SIZE % 512               ; 02 bytes used in the last page
        dw (FILE_SIZE + 511) / 512       ; 04 512-byte pages, counting a partial one
        dw (reloc_end - reloc_table) / 4 ; 06 relocation items
        dw PARA_HDR                      ; 08 header size in paragraphs
        dw 0                             ; 0A min extra paragraphs: the stack
                                         ;    is stored in the file, no BSS
        dw 0FFFFh                        ; 0C max extra paragraphs: all memory
        dw PARA(stack_seg)               ; 0E initial SS (relocated by loader)
        dw STACK_BYTES                   ; 10 initial SP: top of the stack
        dw 0                             ; 12 checksum, not used
        dw OFF(start, code_seg)          ; 14 initial IP
        dw PARA(code_seg)                ; 16 initial CS (relocated by loader)
        dw reloc_table - header          ; 18 relocation table offset (1Ch)
        dw 0                             ; 1A overlay number: main program

;----------------------------------------------------------------------------
; Relocation table: (offset, segment) pairs naming each word in the image
; that holds a segment value.  Each item is given relative to the segment the
; word lives in.  They are deliberately not in address order, so a tool that
; sorts them shows a different order from the file.
;----------------------------------------------------------------------------
reloc_table:
        dw OFF(fix_vec_seg, data_seg),  PARA(data_seg)    ; data: vector -> code2
        dw OFF(fix_mov_seg, code_seg),  PARA(code_seg)    ; code: mov ax,seg data
        dw OFF(fix_ptr_seg, data_seg),  PARA(data_seg)    ; data: far ptr -> data
        dw OFF(fix_call_seg, code_seg), PARA(code_seg)    ; code: call far code2
reloc_end:

        align 16, db 0                   ; header ends on a paragraph boundary
PARA_HDR equ ($ - header) >> 4

;----------------------------------------------------------------------------
; Load image starts here: everything below is copied to memory by the loader.
;----------------------------------------------------------------------------
image:

; --- code: entry point ------------------------------------------------------
code_seg:
; Near helper: print the '$'-terminated string at DS:DX.  It sits ahead of
; the entry point, so the initial IP is not simply 0.
print_dx:
        mov ah, 09h                      ; DOS: print '$'-terminated string
        int 21h
        ret

start:
        mov ax, PARA(data_seg)           ; the assembler form of "seg data"
fix_mov_seg equ $ - 2                    ; immediate word of the mov above
        mov ds, ax
        mov dx, OFF(msg_hello, data_seg)
        call print_dx

        ; Direct far call; the segment word is the last word of the insn.
        call PARA(code2_seg):OFF(show_far_text, code2_seg)
fix_call_seg equ $ - 2

        ; Indirect far call through the vector stored in the data segment.
        call far [OFF(show_vec, data_seg)]

        mov ax, 4C00h                    ; DOS: terminate, return code 0
        int 21h

        align 16, db 0

; --- code2: routines reached by far calls -----------------------------------
code2_seg:
; Print the text the far pointer in the data segment points at.
show_far_text:
        push ds
        lds dx, [OFF(msg_ptr, data_seg)]
        mov ah, 09h
        int 21h
        pop ds
        retf

; Print the closing text; DS is already the data segment.
show_bye:
        mov dx, OFF(msg_bye, data_seg)
        mov ah, 09h
        int 21h
        retf

        align 16, db 0

; --- data -------------------------------------------------------------------
data_seg:
msg_hello:
        db 'Hello from the sample program!', 13, 10, '$'
msg_second:
        db 'This line came through a far pointer.', 13, 10, '$'
msg_bye:
        db 'Goodbye via a far code vector.', 13, 10, '$'

        align 2, db 0
; Far pointer (offset, segment) to msg_second.
msg_ptr:
        dw OFF(msg_second, data_seg)
fix_ptr_seg:
        dw PARA(data_seg)
; Far code vector (offset, segment) to show_bye.
show_vec:
        dw OFF(show_bye, code2_seg)
fix_vec_seg:
        dw PARA(code2_seg)

        align 16, db 0

; --- stack ------------------------------------------------------------------
stack_seg:
        times STACK_BYTES db 0

file_end:
